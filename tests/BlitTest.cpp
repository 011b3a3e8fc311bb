// Bitmap blits: the designed clipping cases, and every blit against a plain
// per-pixel version over many random placements, on and off the surface.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/Blit.h"
#include "tests/Canvas.h"

namespace {

// Checks six bitmap blits in two ways: fixed cases with expected pixels worked out by hand, and
// random calls compared with a slow per-pixel model. A Call holds one set of arguments, which Draw
// passes to the real blit chosen by Kind and Reference applies to a plain vector. The fixture
// tests share a 40 x 30 canvas and a 10 x 10 image; After fills the canvas, draws, checks the
// guards and returns the pixels. The random test builds its own canvases and must give both sides
// the same starting pixels before Reference and Draw run.
enum class Kind { Plain, Double, Half, Tinted, Dimmed, Blended };

// Each channel is widened to 8 bits with zero low bits, mixed, and cut back to 5-6-5. Alpha runs
// from 0, which returns dest, to 256, which returns source, so the shift by 8 divides by the full
// weight. White over black at 128 gives 128 * 248 >> 8 = 124 for red and blue and 128 * 252 >> 8 =
// 126 for green.
uint16_t Mix565(uint16_t source, uint16_t dest, int32_t alpha)
{
    int32_t sr = (source >> 11) << 3, sg = ((source >> 5) & 63) << 2, sb = (source & 31) << 3;
    int32_t dr = (dest >> 11) << 3, dg = ((dest >> 5) & 63) << 2, db = (dest & 31) << 3;
    int32_t r = (alpha * sr + (256 - alpha) * dr) >> 8;
    int32_t g = (alpha * sg + (256 - alpha) * dg) >> 8;
    int32_t b = (alpha * sb + (256 - alpha) * db) >> 8;
    return (uint16_t)(((r >> 3) << 11) + ((g >> 2) << 5) + (b >> 3));
}

// The extra field is the colour mask for Tinted and Dimmed and the alpha for Blended; the other
// kinds ignore it.
struct Call {
    int32_t x, y, sourceX, sourceY, width, height, extra;
};

void Draw(Kind kind, const Bitmap& b, const Call& c)
{
    switch (kind) {
    case Kind::Plain: Blit(b, c.x, c.y, c.sourceX, c.sourceY, c.width, c.height); break;
    case Kind::Double: BlitDouble(b, c.x, c.y, c.sourceX, c.sourceY, c.width, c.height); break;
    case Kind::Half: BlitHalf(b, c.x, c.y, c.sourceX, c.sourceY, c.width, c.height); break;
    case Kind::Tinted: BlitTinted(b, c.x, c.y, c.sourceX, c.sourceY, c.width, c.height, (uint16_t)c.extra); break;
    case Kind::Dimmed: BlitDimmed(b, c.x, c.y, c.sourceX, c.sourceY, c.width, c.height, (uint16_t)c.extra); break;
    case Kind::Blended: BlitBlended(b, c.x, c.y, c.sourceX, c.sourceY, c.width, c.height, c.extra); break;
    }
}

// The plain reading: every source pixel of the rectangle that lies inside the
// bitmap lands at its own destination, which is drawn only inside the buffer.
void Reference(Kind kind, const Bitmap& b, const Call& c, std::vector<uint16_t>& out, int32_t W, int32_t H)
{
    // Index 0 means a transparent pixel, so returning 0 outside the bitmap makes the loops below
    // skip such a pixel in the same way.
    auto index = [&](int32_t sx, int32_t sy) -> int32_t {
        if (sx < 0 || sy < 0 || sx >= b.width || sy >= b.height) return 0;
        return b.pixels[sy * b.width + sx];
    };
    auto put = [&](int32_t x, int32_t y, int32_t i) {
        if (x < 0 || y < 0 || x >= W || y >= H) return;
        uint16_t& d = out[y * W + x];
        uint16_t p = b.palette[i];
        switch (kind) {
        case Kind::Tinted: d = p & c.extra; break;
        // Halving shifts the low bit of red into the top of green, and that of green into the top
        // of blue; 0x7BEF clears those bits and so keeps the channels apart.
        case Kind::Dimmed: d = ((p & c.extra) >> 1) & 0x7BEF; break;
        case Kind::Blended: d = Mix565(p, d, c.extra); break;
        default: d = p; break;
        }
    };
    if (kind == Kind::Double) {
        for (int32_t r = 0; r < c.height; ++r) {
            for (int32_t col = 0; col < c.width; ++col) {
                int32_t i = index(c.sourceX + col, c.sourceY + r);
                // The shift rounds down for negative positions too: x = 3 gives cell 1 and x = -5
                // gives cell -3.
                int32_t cx = (c.x >> 1) + col, cy = (c.y >> 1) + r;
                // Clipping is by whole 2 x 2 cells: a 37-wide surface has 18 of them across, and
                // its last column is left untouched.
                if (!i || cx < 0 || cy < 0 || cx >= (W >> 1) || cy >= (H >> 1)) continue;
                put(2 * cx, 2 * cy, i);
                put(2 * cx + 1, 2 * cy, i);
                put(2 * cx, 2 * cy + 1, i);
                put(2 * cx + 1, 2 * cy + 1, i);
            }
        }
        return;
    }
    if (kind == Kind::Half) {
        // One is taken off before halving, so 5 gives 2, 10 gives 4, and 2 gives 0. A zero or
        // negative size skips the loop.
        for (int32_t r = 0; r < (c.height - 1) >> 1; ++r) {
            for (int32_t col = 0; col < (c.width - 1) >> 1; ++col) {
                int32_t i = index(c.sourceX + 2 * col, c.sourceY + 2 * r);
                if (i) put(c.x + col, c.y + r, i);
            }
        }
        return;
    }
    for (int32_t r = 0; r < c.height; ++r) {
        for (int32_t col = 0; col < c.width; ++col) {
            int32_t i = index(c.sourceX + col, c.sourceY + r);
            if (i) put(c.x + col, c.y + r, i);
        }
    }
}

class BlitTest : public ::testing::Test {
protected:
    BlitTest() : canvas(40, 30), image(canvas.surface, 10, 10) {}

    // The picture after one call, on a fresh background.
    std::vector<uint16_t> After(Kind kind, const Call& c)
    {
        canvas.Fill(0x1234);
        Draw(kind, *image.bitmap, c);
        EXPECT_TRUE(canvas.GuardsIntact());
        return canvas.Pixels();
    }
    // Values run from 1 to 100, so no pixel is transparent and each index tells its source
    // position: (5, 0) holds 6.
    void Numbered()
    {
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x) image.At(x, y) = (uint8_t)(1 + y * 10 + x);
    }

    // Declared before image, whose constructor needs canvas.surface; members are built in the
    // order of declaration.
    Canvas canvas;
    TestBitmap image;
};

TEST_F(BlitTest, LeftClipDrawsTheRightColumns)
{
    Numbered();
    std::vector<uint16_t> p = After(Kind::Plain, {-5, 3, 0, 0, 10, 10, 0});
    for (int32_t y = 0; y < 10; ++y) {
        // Source columns 0 to 4 fall left of the canvas, so destination column 0 must show source
        // column 5, which is index 6 in the first row.
        for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(p[(3 + y) * 40 + x], image.palette[1 + y * 10 + 5 + x]);
        EXPECT_EQ(p[(3 + y) * 40 + 5], 0x1234);
    }
}

TEST_F(BlitTest, PlacementsJustOutsideDrawNothing)
{
    Numbered();
    const std::vector<uint16_t> blank(40 * 30, 0x1234);
    const Call outside[] = {
        {40, 0, 0, 0, 10, 10, 0}, {0, 30, 0, 0, 10, 10, 0}, {-10, 0, 0, 0, 10, 10, 0}, {0, -10, 0, 0, 10, 10, 0},
        {5, 5, 0, 0, 0, 10, 0},   {5, 5, 0, 0, 10, -3, 0},
    };
    for (const Call& c : outside) {
        // Double is left out because its ten columns cover twenty pixels: at x = -10 half of them
        // would still show.
        for (Kind kind : {Kind::Plain, Kind::Tinted, Kind::Dimmed, Kind::Blended})
            EXPECT_EQ(After(kind, {c.x, c.y, c.sourceX, c.sourceY, c.width, c.height, 0xFFFF}), blank)
                << c.x << "," << c.y;
    }
    // One column in from each edge draws exactly one column or row.
    std::vector<uint16_t> p = After(Kind::Plain, {-9, 0, 0, 0, 10, 10, 0});
    // Source column 9 lands on x = 0, and in row 0 it holds index 10.
    EXPECT_EQ(p[0], image.palette[10]);
    EXPECT_EQ(p[1], 0x1234);
    p = After(Kind::Plain, {39, 0, 0, 0, 10, 10, 0});
    EXPECT_EQ(p[39], image.palette[1]);
    EXPECT_EQ(p[38], 0x1234);
}

TEST_F(BlitTest, DoubleSnapsOddPositionsToEvenCells)
{
    Numbered();
    // Position (3, 5) snaps to cell (1, 2), whose corner is pixel (2, 4), so the two source pixels
    // fill columns 2 to 5 of rows 4 and 5.
    std::vector<uint16_t> p = After(Kind::Double, {3, 5, 0, 0, 2, 1, 0});
    uint16_t first = image.palette[1], second = image.palette[2];
    for (int32_t dy = 0; dy < 2; ++dy) {
        EXPECT_EQ(p[(4 + dy) * 40 + 2], first);
        EXPECT_EQ(p[(4 + dy) * 40 + 3], first);
        EXPECT_EQ(p[(4 + dy) * 40 + 4], second);
        EXPECT_EQ(p[(4 + dy) * 40 + 5], second);
        EXPECT_EQ(p[(4 + dy) * 40 + 6], 0x1234);
    }
    EXPECT_EQ(p[6 * 40 + 2], 0x1234);
    EXPECT_EQ(p[3 * 40 + 2], 0x1234);
}

TEST_F(BlitTest, HalfTakesEverySecondPixelAndDropsOneColumn)
{
    Numbered();
    // 5 x 5 gives 2 x 2 from source (0,0), (2,0), (0,2), (2,2).
    std::vector<uint16_t> p = After(Kind::Half, {0, 0, 0, 0, 5, 5, 0});
    EXPECT_EQ(p[0], image.palette[1]);
    EXPECT_EQ(p[1], image.palette[3]);
    EXPECT_EQ(p[40], image.palette[21]);
    EXPECT_EQ(p[41], image.palette[23]);
    EXPECT_EQ(p[2], 0x1234);
    EXPECT_EQ(p[80], 0x1234);
    // At y = -1 only one row is left, taken from source row 2.
    p = After(Kind::Half, {0, -1, 0, 0, 5, 5, 0});
    EXPECT_EQ(p[0], image.palette[21]);
    EXPECT_EQ(p[1], image.palette[23]);
    EXPECT_EQ(p[40], 0x1234);
    // A 10-wide source gives 4 columns, not 5.
    p = After(Kind::Half, {0, 0, 0, 0, 10, 3, 0});
    // Column 3 reads source column 6, which holds index 7; source column 8 is never reached.
    EXPECT_EQ(p[3], image.palette[7]);
    EXPECT_EQ(p[4], 0x1234);
}

TEST_F(BlitTest, ValuesWritten)
{
    image.At(0, 0) = 1;
    image.palette[1] = 0xFFFF;
    canvas.Fill(0);
    BlitBlended(*image.bitmap, 0, 0, 0, 0, 1, 1, 128);
    EXPECT_EQ(canvas.At(0, 0), canvas.surface->PackColour(124, 126, 124));
    // A background that is neither black nor the source colour shows whether alpha 0 really keeps
    // the destination.
    canvas.Fill(0x4321);
    BlitBlended(*image.bitmap, 0, 0, 0, 0, 1, 1, 0);
    EXPECT_EQ(canvas.At(0, 0), 0x4321);
    BlitBlended(*image.bitmap, 0, 0, 0, 0, 1, 1, 256);
    EXPECT_EQ(canvas.At(0, 0), 0xFFFF);

    image.palette[1] = 0xABCD;
    BlitTinted(*image.bitmap, 0, 0, 0, 0, 1, 1, 0xFFFF);
    EXPECT_EQ(canvas.At(0, 0), 0xABCD);
    BlitTinted(*image.bitmap, 0, 0, 0, 0, 1, 1, 0xF800);
    EXPECT_EQ(canvas.At(0, 0), 0xA800);
    BlitDimmed(*image.bitmap, 0, 0, 0, 0, 1, 1, 0xFFFF);
    // 0xABCD >> 1 is 0x55E6, and the mask makes it 0x51E6 by clearing the bit that red shifted
    // into green.
    EXPECT_EQ(canvas.At(0, 0), (0xABCD >> 1) & 0x7BEF);
}

TEST_F(BlitTest, EmptyBitmapOrMissingOwnerDrawsNothing)
{
    Numbered();
    const std::vector<uint16_t> blank(40 * 30, 0x1234);
    image.bitmap->owner = nullptr;
    EXPECT_EQ(After(Kind::Plain, {0, 0, 0, 0, 10, 10, 0}), blank);
    // The owner goes back first, so that the next case lacks the pixels alone.
    image.bitmap->owner = canvas.surface;
    uint8_t* pixels = image.bitmap->pixels;
    image.bitmap->pixels = nullptr;
    EXPECT_EQ(After(Kind::Double, {0, 0, 0, 0, 10, 10, 0}), blank);
    image.bitmap->pixels = pixels;
}

// Random pictures and placements, including rectangles partly or wholly off
// the surface and source rectangles reaching outside the bitmap, on an even
// and an odd-sized surface.
TEST(BlitRandomTest, EveryBlitMatchesThePlainVersion)
{
    // A fixed seed replays the same pictures and calls on each run, so a failure can be
    // reproduced.
    std::mt19937 random(20240611);
    for (int32_t size = 0; size < 2; ++size) {
        Canvas canvas(37 + size, 23 + size);
        TestBitmap image(canvas.surface, 13, 11);
        for (int32_t y = 0; y < 11; ++y)
            for (int32_t x = 0; x < 13; ++x) image.At(x, y) = random() % 3 == 0 ? 0 : (uint8_t)(1 + random() % 254);
        const int32_t W = canvas.width, H = canvas.height;
        for (int32_t trial = 0; trial < 3000; ++trial) {
            // 6 is the number of Kind values; a new kind needs it raised to be drawn here.
            Kind kind = (Kind)(trial % 6);
            Call c;
            bool inside = random() % 4 != 0;
            if (inside) {
                c.sourceX = random() % 13;
                c.sourceY = random() % 11;
                // The remainder is at most 13 - sourceX, which keeps the rectangle inside the
                // bitmap: sourceX = 12 allows widths 0 and 1.
                c.width = random() % (14 - c.sourceX);
                c.height = random() % (12 - c.sourceY);
            } else {
                c.sourceX = (int32_t)(random() % 30) - 15;
                c.sourceY = (int32_t)(random() % 30) - 15;
                c.width = (int32_t)(random() % 34) - 2;
                c.height = (int32_t)(random() % 34) - 2;
            }
            // x runs from -40 to W + 19, so rectangles can miss the surface on either side or
            // straddle an edge.
            c.x = (int32_t)(random() % (W + 60)) - 40;
            c.y = (int32_t)(random() % (H + 60)) - 40;
            c.extra = kind == Kind::Blended ? (int32_t)(random() % 257) : (int32_t)(random() & 0xFFFF);

            std::vector<uint16_t> expected(W * H);
            for (int32_t i = 0; i < W * H; ++i) expected[i] = (uint16_t)(random() & 0xFFFF);
            // Both sides start from the same random background, so a stray write shows up as a
            // difference and Blended has varied destinations to mix with.
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x) canvas.At(x, y) = expected[y * W + x];
            Reference(kind, *image.bitmap, c, expected, W, H);
            Draw(kind, *image.bitmap, c);
            ASSERT_EQ(canvas.Pixels(), expected) << "kind " << (int)kind << " at " << c.x << "," << c.y << " source "
                                                 << c.sourceX << "," << c.sourceY << " size " << c.width << "x"
                                                 << c.height;
            ASSERT_TRUE(canvas.GuardsIntact());
        }
    }
}

}  // namespace
