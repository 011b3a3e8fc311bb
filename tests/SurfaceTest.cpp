// Surface: colour packing, setup, the half turn and the reciprocal table.
#include <gtest/gtest.h>

#include <vector>

#include "base/Heap.h"
#include "graphics/PixelBuffer.h"
#include "graphics/Surface.h"

namespace {
// Gives the colour tests a 5-6-5 surface without pixel memory, since packing needs only the bit
// counts; the plain tests make their own surfaces and buffers. Setup can be called again on the
// same surface to change its size, memory or bit counts. Memory handed to a surface or a referring
// buffer stays the caller's but is overwritten with a start-up pattern, whereas an owning buffer
// takes its pixels from the program heap and returns them when deleted.
class SurfaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        surface = new Surface;
        ASSERT_NE(surface, nullptr);
        surface->Setup(1, 1, nullptr, 5, 6, 5);
    }
    // GoogleTest runs this even when an assertion in SetUp fails; the null initial value below
    // makes the delete harmless then.
    void TearDown() override { delete surface; }
    Surface* surface = nullptr;
};
}

TEST_F(SurfaceFixture, PackColourDropsLowBits) {
    struct Case {
        int32_t r, g, b;
        uint16_t packed;
    };
    // Low bits are cut off, not rounded: (255, 140, 30) becomes 31, 35 and 3, packed as 0xFC63,
    // and (7, 3, 7) becomes black.
    const Case cases[] = {
        {255, 140, 30, 0xFC63}, {127, 127, 127, 0x7BEF}, {128, 0, 0, 0x8000},
        {255, 255, 255, 0xFFFF}, {0, 0, 0, 0x0000},      {7, 3, 7, 0x0000},
        {0, 255, 0, 0x07E0},    {0, 0, 255, 0x001F},
    };
    for (const Case& c : cases) EXPECT_EQ(surface->PackColour(c.r, c.g, c.b), c.packed) << c.r << "," << c.g << "," << c.b;
}

TEST_F(SurfaceFixture, UnpackLeavesLowBitsZeroAndPacksBack) {
    int32_t r, g, b;
    surface->UnpackColour(0xFFFF, &r, &g, &b);
    EXPECT_EQ(r, 248);
    EXPECT_EQ(g, 252);
    EXPECT_EQ(b, 248);
    // The counter is wider than a pixel because a uint16_t would wrap from 65535 to 0 and the loop
    // would never end.
    for (int32_t pixel = 0; pixel < 65536; pixel++) {
        surface->UnpackColour((uint16_t)pixel, &r, &g, &b);
        ASSERT_EQ(surface->PackColour(r, g, b), pixel);
    }
}

TEST_F(SurfaceFixture, OtherBitCountsRepackNamedColours) {
    EXPECT_EQ(surface->namedColours[kWhite], 0xFFFF);
    EXPECT_EQ(surface->namedColours[kOrange], 0xFC63);
    EXPECT_EQ(surface->namedColours[kGrey], 0x7BEF);
    EXPECT_EQ(surface->namedColours[kDarkRed], 0x8000);
    // The named colours are stored packed, so a change of bit counts has to pack them again: red
    // moves from bit 11 down to bit 10, 31 << 10 = 0x7C00.
    surface->Setup(1, 1, nullptr, 5, 5, 5);
    EXPECT_EQ(surface->namedColours[kWhite], 0x7FFF);
    EXPECT_EQ(surface->namedColours[kRed], 0x7C00);
    EXPECT_EQ(surface->PackColour(0, 255, 0), 0x03E0);
    int32_t r, g, b;
    surface->UnpackColour(0x7FFF, &r, &g, &b);
    EXPECT_EQ(g, 248);
}

TEST(Surface, ConstructionAndReciprocals) {
    Surface* surface = new Surface;
    EXPECT_EQ(surface->clip.left, 0);
    EXPECT_EQ(surface->clip.top, 0);
    EXPECT_EQ(surface->clip.right, 320);
    EXPECT_EQ(surface->clip.bottom, 240);
    EXPECT_EQ(surface->colourBuffer, nullptr);
    // Entry k - 1 holds 65536 / k rounded down, so there is no entry for a division by zero. For k
    // = 3 that is 21845.
    EXPECT_EQ(surface->reciprocal[0], 65536);   // k = 1
    EXPECT_EQ(surface->reciprocal[2], 21845);   // k = 3
    EXPECT_EQ(surface->reciprocal[2046], 32);   // k = 2047
    delete surface;
}

TEST(Surface, SetupWritesStartupPatternAndClip) {
    // The pattern ends at 76799 >> 4 = 4799, below 0xABCD, so a pixel that Setup skipped can't
    // pass for a written one.
    std::vector<uint16_t> memory(320 * 240, 0xABCD);
    Surface* surface = new Surface;
    surface->Setup(320, 240, memory.data(), 5, 6, 5);
    EXPECT_EQ(surface->Pixels(), memory.data());
    EXPECT_EQ(surface->width, 320);
    EXPECT_EQ(surface->height, 240);
    EXPECT_EQ(surface->clip.right, 320);
    EXPECT_EQ(surface->clip.bottom, 240);
    for (int32_t i = 0; i < 320 * 240; i++) ASSERT_EQ(memory[i], (uint16_t)(i >> 4)) << i;
    EXPECT_EQ(surface->BottomRight().x, 319);
    EXPECT_EQ(surface->BottomRight().y, 239);
    EXPECT_EQ(surface->Centre().x, 160);
    EXPECT_EQ(surface->Centre().y, 120);

    // A later setup over no memory changes size and clip; the old memory is
    // never freed by the surface (it belongs to the caller).
    surface->Setup(1, 1, nullptr, 5, 6, 5);
    EXPECT_EQ(surface->Pixels(), nullptr);
    EXPECT_EQ(surface->clip.right, 1);
    delete surface;
    // The vector is still readable after the surface is gone, and 17 >> 4 = 1.
    EXPECT_EQ(memory[17], 1);
}

TEST(Surface, Rotate180TurnsPictureInPlace) {
    // 320 is the game's width; 12 and 5 check the pixel-by-pixel tail and an
    // odd number of rows.
    const int32_t sizes[][2] = {{320, 240}, {16, 3}, {12, 5}, {1, 1}};
    for (const auto& size : sizes) {
        int32_t w = size[0], h = size[1];
        SCOPED_TRACE(w);
        std::vector<uint16_t> memory((size_t)w * h);
        Surface* surface = new Surface;
        surface->Setup(w, h, memory.data(), 5, 6, 5);
        // Filled after Setup, which would otherwise overwrite the values with its own pattern.
        for (int32_t i = 0; i < w * h; i++) memory[i] = (uint16_t)(i * 7 + 3);
        std::vector<uint16_t> original = memory;

        surface->Rotate180(false);
        EXPECT_EQ(memory, original);
        surface->Rotate180(true);
        // Pixel (x, y) must come from (w - 1 - x, h - 1 - y). With 5 rows, row 2 swaps with itself
        // and is only mirrored, so an in-place turn must not swap it twice.
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                ASSERT_EQ(memory[y * w + x], original[(h - 1 - y) * w + (w - 1 - x)]) << x << "," << y;
        surface->Rotate180(true);
        EXPECT_EQ(memory, original);
        delete surface;
    }
}

TEST(PixelBuffer, OwningBufferComesFromHeapAndIsFreed) {
    uint32_t before = ProgramHeap().BytesInUse();
    PixelBuffer* buffer = PixelBuffer::CreateOwning(10, 4);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->owned, 1);
    ASSERT_NE(buffer->pixels, nullptr);
    EXPECT_TRUE(ProgramHeap().Contains(buffer->pixels));
    for (int32_t i = 0; i < 40; i++) EXPECT_EQ(buffer->pixels[i], 0);
    delete buffer;
    // The byte count must return to its earlier value, so a leak of the pixels would show here.
    EXPECT_EQ(ProgramHeap().BytesInUse(), before);

    uint16_t memory[4] = {9, 9, 9, 9};
    PixelBuffer* referring = PixelBuffer::CreateReferring(memory, 2, 2);
    EXPECT_EQ(referring->owned, 0);
    delete referring;
    EXPECT_EQ(memory[0], 0);   // start-up pattern, memory left alone by the release
}
