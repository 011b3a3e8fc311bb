// Made-up palettised pictures for the codec tests and benchmarks: flat areas,
// gradients, repeated tiles, transparent margins and noise, from a seed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Makes palettised pictures whose pixels depend only on the kind, the size and the seed, so a
// failing case can be repeated exactly. MakePicture seeds one PictureRandom and draws from it
// while it fills the pixels row by row. Adding, removing or reordering draws therefore changes the
// later content of the same picture. Index 0 serves as transparent in the kinds with margins or a
// strip.
struct TestPicture {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
};

class PictureRandom {
public:
    explicit PictureRandom(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after very few steps, so the bottom eight are
        // dropped and 24 remain.
        return state >> 8;
    }
    // Yields 0 to n - 1. For n of 0 or less it returns 0 without advancing the state, which also
    // avoids a division by zero.
    int32_t Below(int32_t n) { return n > 0 ? (int32_t)(Next() % (uint32_t)n) : 0; }

private:
    uint32_t state;
};

// The last name is the number of kinds, not a picture, so new kinds belong before it.
enum PictureKind { kNoise, kFewColours, kFlat, kGradient, kTiles, kMargins, kGameLike, kPictureKinds };

inline TestPicture MakePicture(PictureKind kind, int32_t width, int32_t height, uint32_t seed) {
    PictureRandom rnd(seed);
    TestPicture pic{width, height, std::vector<uint8_t>((size_t)width * height)};
    auto at = [&](int32_t x, int32_t y) -> uint8_t& { return pic.pixels[(size_t)y * width + x]; };
    switch (kind) {
    case kNoise:
        for (auto& p : pic.pixels) p = (uint8_t)rnd.Below(256);
        break;
    case kFewColours:
        for (auto& p : pic.pixels) p = (uint8_t)rnd.Below(3);
        break;
    case kFlat: {
        uint8_t base = (uint8_t)(1 + rnd.Below(255));
        for (auto& p : pic.pixels) p = base;
        // Later rectangles cover earlier ones, one may be empty, and the loops cut them off at the
        // picture's edge.
        for (int32_t r = 0; r < 6; r++) {
            int32_t x0 = rnd.Below(width), y0 = rnd.Below(height);
            int32_t x1 = x0 + rnd.Below(width), y1 = y0 + rnd.Below(height);
            uint8_t c = (uint8_t)rnd.Below(256);
            for (int32_t y = y0; y < y1 && y < height; y++)
                for (int32_t x = x0; x < x1 && x < width; x++) at(x, y) = c;
        }
        break;
    }
    case kGradient:
        // The division comes before the remainder, so values run from 1 to 200: x = 10, y = 5
        // gives 85 / 5 + 1 = 18.
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++) at(x, y) = (uint8_t)(1 + (x * 7 + y * 3) / 5 % 200);
        break;
    case kTiles: {
        int32_t tw = 3 + rnd.Below(14), th = 2 + rnd.Below(10);
        std::vector<uint8_t> tile((size_t)tw * th);
        for (auto& p : tile) p = (uint8_t)(1 + rnd.Below(12));
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++) at(x, y) = tile[(size_t)(y % th) * tw + x % tw];
        break;
    }
    case kMargins:
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++) {
                // At 100 by 60 the inside covers x from 20 to 74 and y from 10 to 47.
                bool inside = x >= width / 5 && x < width - width / 4 && y >= height / 6 && y < height - height / 5;
                at(x, y) = inside ? (uint8_t)(1 + ((x / 3) ^ (y / 2)) % 9 + rnd.Below(2)) : 0;
            }
        break;
    case kGameLike:
    default: {
        // Sky bands, a few clouds, a brick wall, a textured ground and a
        // transparent strip: roughly what the game's backdrops hold.
        for (int32_t y = 0; y < height; y++) {
            for (int32_t x = 0; x < width; x++) {
                uint8_t c;
                if (y < height / 2) c = (uint8_t)(10 + y / 6);
                else if (y < height * 3 / 4) c = ((x / 16 + (y / 8) % 2) % 2 == 0 && x % 16 != 0 && y % 8 != 0) ? 60 : 61;
                else c = (uint8_t)(80 + rnd.Below(4));
                // The ground's random draw has already happened here, so the strip doesn't alter
                // the sequence.
                if (x >= width - width / 10) c = 0;
                at(x, y) = c;
            }
        }
        for (int32_t k = 0; k < 4; k++) {
            int32_t cx = rnd.Below(width), cy = rnd.Below(height / 2 + 1), rx = 5 + rnd.Below(30), ry = 3 + rnd.Below(10);
            for (int32_t y = cy - ry; y <= cy + ry; y++)
                for (int32_t x = cx - rx; x <= cx + rx; x++) {
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    // The ellipse test is multiplied out to avoid division, in 64 bits so that the
                    // products can't overflow.
                    int64_t dx = x - cx, dy = y - cy;
                    if (dx * dx * ry * ry + dy * dy * rx * rx <= (int64_t)rx * rx * ry * ry) at(x, y) = (uint8_t)(40 + (y - cy + ry) / 3);
                }
        }
        break;
    }
    }
    return pic;
}
