// The 16-bit drawing target: setup over given memory, colour packing, the
// half turn, named colours and the reciprocal table.
#include "graphics/Surface.h"

namespace {
// Keeps a 16-bit drawing target over the caller's pixels, together with the colour layout and
// tables that drawing needs. The constructor fills only the default clip and the reciprocals.
// Setup must come before any packing or drawing, as it creates the buffer and sets the bit counts
// that PackColour and UnpackColour work from. The surface deletes its PixelBuffer, but the pixels
// stay the caller's.
struct Rgb {
    int32_t red, green, blue;
};

// The order must match NamedColour, whose values index this table.
const Rgb kNamedColourValues[kNamedColourCount] = {
    {0, 0, 0},       {255, 0, 0},     {128, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},
    {255, 255, 255}, {255, 140, 30},  {127, 127, 127},
};
}

Surface::Surface() {
    clip = ClipRect{0, 0, 320, 240};
    // Entry k - 1 holds 1 / k in 16.16, truncated: reciprocal[2] is 65536 / 3 = 21845.
    for (int32_t k = 1; k <= kReciprocalCount; k++) reciprocal[k - 1] = 65536 / k;
}

Surface::~Surface() {
    delete colourBuffer;
    colourBuffer = nullptr;
}

void Surface::Setup(int32_t newWidth, int32_t newHeight, uint16_t* pixels, int32_t newBlueBits,
                    int32_t newGreenBits, int32_t newRedBits) {
    // Setup can run again: this drops the previous wrapper without freeing the pixels it referred
    // to.
    delete colourBuffer;
    colourBuffer = nullptr;
    width = newWidth;
    height = newHeight;
    colourBuffer = PixelBuffer::CreateReferring(pixels, newWidth, newHeight);
    blueBits = newBlueBits;
    greenBits = newGreenBits;
    redBits = newRedBits;
    clip = ClipRect{0, 0, newWidth, newHeight};
    for (int32_t i = 0; i < kNamedColourCount; i++) {
        const Rgb& c = kNamedColourValues[i];
        // Needs the new bit counts, so it must follow their assignment above.
        namedColours[i] = PackColour(c.red, c.green, c.blue);
    }
}

// Channels are expected in 0 to 255, as a larger one would carry into its neighbour. In 5, 6, 5
// orange (255, 140, 30) gives 31, 35 and 3, packed as 0xFC63.
uint16_t Surface::PackColour(int32_t red, int32_t green, int32_t blue) const {
    // Low bits are dropped, not rounded, as designed.
    return (uint16_t)(((red >> (8 - redBits)) << (greenBits + blueBits)) +
                      ((green >> (8 - greenBits)) << blueBits) + (blue >> (8 - blueBits)));
}

// Dropped low bits come back as zero, so white in 5, 6, 5 returns 248, 252, 248.
void Surface::UnpackColour(uint16_t pixel, int32_t* red, int32_t* green, int32_t* blue) const {
    *blue = (pixel & ((1 << blueBits) - 1)) << (8 - blueBits);
    *green = ((pixel >> blueBits) & ((1 << greenBits) - 1)) << (8 - greenBits);
    *red = ((pixel >> (blueBits + greenBits)) & ((1 << redBits) - 1)) << (8 - redBits);
}

void Surface::Rotate180(bool enabled) {
    if (!enabled || !colourBuffer || !colourBuffer->pixels) return;
    uint16_t* pixels = colourBuffer->pixels;
    int32_t w = colourBuffer->width;
    int32_t h = colourBuffer->height;
    if (w <= 0 || h <= 0) return;

    // Mirroring each row and then swapping the rows top to bottom makes the half turn in place.
    for (int32_t y = 0; y < h; y++) {
        uint16_t* row = pixels + y * w;
        for (int32_t j = 0, k = w - 1; j < k; j++, k--) {
            uint16_t t = row[j];
            row[j] = row[k];
            row[k] = t;
        }
    }
    // Rows swap 8 pixels at a time; a width that is not a multiple of 8 (the
    // game only uses 320) finishes its rows pixel by pixel.
    for (int32_t i = 0; i < h / 2; i++) {
        // With an odd height the middle row has no partner and is already finished by the
        // mirroring.
        uint16_t* a = pixels + i * w;
        uint16_t* b = pixels + (h - 1 - i) * w;
        int32_t x = 0;
        for (; x + 8 <= w; x += 8) {
            uint16_t t[8];
            for (int32_t k = 0; k < 8; k++) t[k] = a[x + k];
            for (int32_t k = 0; k < 8; k++) a[x + k] = b[x + k];
            for (int32_t k = 0; k < 8; k++) b[x + k] = t[k];
        }
        for (; x < w; x++) {
            uint16_t t = a[x];
            a[x] = b[x];
            b[x] = t;
        }
    }
}
