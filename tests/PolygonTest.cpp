// Textured polygons and the 128-wide span filler: coverage, texture stepping,
// clipping at row 0 and column 0, transparency and reads kept in the texture.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "graphics/Polygon.h"
#include "tests/Canvas.h"

namespace {

const uint16_t kBack = 0x1234;

PolygonVertex V(int32_t x, int32_t y, int32_t u = 0, int32_t v = 0) { return PolygonVertex{x, y, 0, u, v}; }

// Texel (u, v) holds index 1 + (u + 7v) mod 200 and palette entry i is
// 0x4000 + i, so a pixel's colour tells which texel it came from; row 0
// holds 1 + u.
void ColumnTexture(TestBitmap& t)
{
    for (int32_t v = 0; v < t.bitmap->height; ++v)
        for (int32_t u = 0; u < 128; ++u) t.At(u, v) = (uint8_t)(1 + (u + v * 7) % 200);
    for (int32_t i = 0; i < 255; ++i) t.palette[i] = (uint16_t)(0x4000 + i);
}

typedef std::set<std::pair<int32_t, int32_t>> PointSet;
PointSet Changed(Canvas& canvas)
{
    PointSet changed;
    for (int32_t y = 0; y < canvas.height; ++y)
        for (int32_t x = 0; x < canvas.width; ++x)
            if (canvas.At(x, y) != kBack) changed.insert({x, y});
    return changed;
}

TEST(PolygonTest, SquareFillsBothEndsInclusive)
{
    Canvas canvas(40, 30, kBack);
    TestBitmap texture(canvas.surface, 128, 32);
    ColumnTexture(texture);
    PointSet expected;
    for (int32_t y = 10; y <= 20; ++y)
        for (int32_t x = 10; x <= 20; ++x) expected.insert({x, y});
    PolygonVertex clockwise[] = {V(10, 10), V(20, 10, 10), V(20, 20, 10, 10), V(10, 20, 0, 10)};
    PolygonVertex anticlockwise[] = {V(10, 10), V(10, 20, 0, 10), V(20, 20, 10, 10), V(20, 10, 10)};
    for (PolygonVertex* polygon : {clockwise, anticlockwise}) {
        canvas.Fill(kBack);
        DrawTexturedPolygon(*canvas.surface, TexturedSpan128, *texture.bitmap, polygon, 4);
        EXPECT_EQ(Changed(canvas), expected);
        EXPECT_TRUE(canvas.GuardsIntact());
    }
    // Row 10 starts at texel (0, 0); every pixel comes from inside the texture.
    EXPECT_EQ(canvas.At(10, 10), texture.palette[texture.At(0, 0)]);
}

TEST(PolygonTest, SpanStepsByTheReciprocalOfNPlusOne)
{
    Canvas canvas(40, 4, kBack);
    TestBitmap texture(canvas.surface, 128, 4);
    ColumnTexture(texture);
    // 11 pixels, u from 0 to 10: du = ((10 << 16 >> 12) x 5461) >> 4 = 54,610.
    TexturedSpan128(*canvas.surface, 0, 10 << 16, 0, 10 << 16, 0, 0, &canvas.At(0, 1), texture.bitmap->palette,
                    texture.bitmap->pixels, 128 * 4);
    for (int32_t x = 0; x <= 10; ++x) EXPECT_EQ(canvas.At(x, 1), texture.palette[1 + ((x * 54610) >> 16)]) << x;
    EXPECT_EQ(canvas.At(10, 1), texture.palette[1 + 8]);
    EXPECT_EQ(canvas.At(11, 1), kBack);

    // Ends given right to left are swapped with their u and v.
    canvas.Fill(kBack);
    TexturedSpan128(*canvas.surface, 10 << 16, 0, 10 << 16, 0, 0, 0, &canvas.At(0, 1), texture.bitmap->palette,
                    texture.bitmap->pixels, 128 * 4);
    EXPECT_EQ(canvas.At(10, 1), texture.palette[1 + 8]);
}

TEST(PolygonTest, SpanLeftOfColumnZeroStartsWithAdvancedTexture)
{
    Canvas canvas(40, 4, kBack);
    TestBitmap texture(canvas.surface, 128, 4);
    ColumnTexture(texture);
    // x from -5 to 10 (n = 16, R = 3855), u from 0 to 15: du = (240 x 3855) >> 4 = 57,825.
    TexturedSpan128(*canvas.surface, -5 << 16, 10 << 16, 0, 15 << 16, 0, 0, &canvas.At(0, 0), texture.bitmap->palette,
                    texture.bitmap->pixels, 128 * 4);
    for (int32_t x = 0; x <= 10; ++x) EXPECT_EQ(canvas.At(x, 0), texture.palette[1 + (((5 + x) * 57825) >> 16)]) << x;
    EXPECT_EQ(canvas.At(11, 0), kBack);

    // Spans wholly left of 0 or at the clip's right edge draw nothing.
    canvas.Fill(kBack);
    canvas.surface->clip.right = 20;
    TexturedSpan128(*canvas.surface, -9 << 16, -1, 0, 0, 0, 0, &canvas.At(0, 0), texture.bitmap->palette,
                    texture.bitmap->pixels, 128 * 4);
    TexturedSpan128(*canvas.surface, 20 << 16, 30 << 16, 0, 0, 0, 0, &canvas.At(0, 0), texture.bitmap->palette,
                    texture.bitmap->pixels, 128 * 4);
    EXPECT_TRUE(Changed(canvas).empty());
    // The clip's right edge ends a span that crosses it.
    TexturedSpan128(*canvas.surface, 15 << 16, 30 << 16, 0, 0, 0, 0, &canvas.At(0, 0), texture.bitmap->palette,
                    texture.bitmap->pixels, 128 * 4);
    EXPECT_EQ(Changed(canvas).size(), 5u);
}

TEST(PolygonTest, TransparentTexelsAndBottomVertex)
{
    Canvas canvas(40, 30, kBack);
    TestBitmap texture(canvas.surface, 128, 32);
    for (int32_t v = 0; v < 32; ++v)
        for (int32_t u = 0; u < 128; ++u) texture.At(u, v) = u % 2 ? 3 : 0;
    // A diamond whose chains meet at one bottom vertex, drawn down to its row.
    PolygonVertex diamond[] = {V(15, 5, 0, 0), V(20, 10, 20, 0), V(15, 15, 20, 20), V(10, 10, 0, 20)};
    DrawTexturedPolygon(*canvas.surface, TexturedSpan128, *texture.bitmap, diamond, 4);
    bool sawTransparent = false, sawBottom = false;
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            uint16_t p = canvas.At(x, y);
            if (p == kBack) continue;
            ASSERT_GE(y, 5);
            ASSERT_LE(y, 15);
            if (y == 15) sawBottom = true;
            ASSERT_EQ(p, texture.palette[3]) << x << "," << y;
        }
    }
    for (int32_t x = 10; x <= 20; ++x) sawTransparent |= canvas.At(x, 10) == kBack;
    EXPECT_TRUE(sawBottom);
    EXPECT_TRUE(sawTransparent);
}

TEST(PolygonTest, WhollyAboveOrBelowDrawsNothing)
{
    Canvas canvas(40, 30, kBack);
    TestBitmap texture(canvas.surface, 128, 32);
    ColumnTexture(texture);
    PolygonVertex above[] = {V(5, -20), V(15, -20, 10), V(15, -1, 10, 19), V(5, -1, 0, 19)};
    PolygonVertex below[] = {V(5, 30), V(15, 30, 10), V(15, 40, 10, 10), V(5, 40, 0, 10)};
    DrawTexturedPolygon(*canvas.surface, TexturedSpan128, *texture.bitmap, above, 4);
    DrawTexturedPolygon(*canvas.surface, TexturedSpan128, *texture.bitmap, below, 4);
    EXPECT_TRUE(Changed(canvas).empty());
    EXPECT_TRUE(canvas.GuardsIntact());
}

// A rotated textured quad drawn crossing row 0 and column 0 must give the
// same pixels as the same quad drawn whole on a larger surface and moved:
// the start rows and columns are stepped, not re-derived. Quads are placed
// so that corners often land exactly on row 0.
TEST(PolygonTest, ClippedDrawingMatchesTheUnclippedPicture)
{
    std::mt19937 random(99);
    const int32_t W = 48, H = 40, shift = 40;
    Canvas small(W, H, kBack);
    Canvas large(W + shift, H + shift, kBack);
    TestBitmap texture(small.surface, 128, 64);
    ColumnTexture(texture);
    for (int32_t trial = 0; trial < 400; ++trial) {
        int32_t cx = (int32_t)(random() % 40) - 8, cy = (int32_t)(random() % 40) - 8;
        int32_t ax = (int32_t)(random() % 31) - 15, ay = (int32_t)(random() % 31) - 15;
        int32_t half = 1 + (int32_t)(random() % 6);
        int32_t bx = -ay * half / 8, by = ax * half / 8;
        PolygonVertex quad[4] = {V(cx - ax - bx, cy - ay - by, 0, 0), V(cx + ax - bx, cy + ay - by, 120, 0),
                                 V(cx + ax + bx, cy + ay + by, 120, 60), V(cx - ax + bx, cy - ay + by, 0, 60)};
        if (trial % 3 == 0) {
            // Put one corner on row 0.
            int32_t k = trial % 4, dy = -quad[k].y;
            for (PolygonVertex& p : quad) p.y += dy;
        }
        if (trial % 2) std::swap(quad[1], quad[3]);
        PolygonVertex moved[4];
        for (int32_t i = 0; i < 4; ++i) moved[i] = V(quad[i].x + shift, quad[i].y + shift, quad[i].u, quad[i].v);

        small.Fill(kBack);
        large.Fill(kBack);
        texture.bitmap->owner = small.surface;
        DrawTexturedPolygon(*small.surface, TexturedSpan128, *texture.bitmap, quad, 4);
        DrawTexturedPolygon(*large.surface, TexturedSpan128, *texture.bitmap, moved, 4);
        for (int32_t y = 0; y < H; ++y)
            for (int32_t x = 0; x < W; ++x)
                ASSERT_EQ(small.At(x, y), large.At(x + shift, y + shift)) << "trial " << trial << " at " << x << "," << y;
        ASSERT_TRUE(small.GuardsIntact());
    }
}

// The texture is trusted to be 128 wide and to hold every u and v; when it
// is not, reads stay inside it: guard bytes around the texels would paint
// the guard colour.
TEST(PolygonTest, TexelsOutsideTheTextureAreNotRead)
{
    Canvas canvas(64, 48, kBack);
    const int32_t sizes[][2] = {{128, 4}, {16, 16}, {200, 3}};
    for (const auto& size : sizes) {
        TestBitmap texture(canvas.surface, size[0], size[1]);
        for (int32_t i = 0; i < size[0] * size[1]; ++i) texture.bitmap->pixels[i] = 7;
        PolygonVertex wild[] = {V(2, 2, -50, -20), V(60, 4, 300, -9), V(58, 45, 250, 40), V(3, 40, -80, 30)};
        canvas.Fill(kBack);
        DrawTexturedPolygon(*canvas.surface, TexturedSpan128, *texture.bitmap, wild, 4);
        bool drewSome = false;
        for (uint16_t p : canvas.Pixels()) {
            ASSERT_NE(p, TestBitmap::kGuardColour);
            drewSome |= p == texture.palette[7];
        }
        EXPECT_TRUE(drewSome);
        EXPECT_TRUE(canvas.GuardsIntact());
    }
}

TEST(PolygonTest, DegenerateInputsAreSafe)
{
    Canvas canvas(20, 20, kBack);
    TestBitmap texture(canvas.surface, 128, 8);
    ColumnTexture(texture);
    // All on one row: both chains run round to the top vertex, so the span
    // joins the neighbours of vertex 0, as designed.
    PolygonVertex flat[] = {V(2, 5), V(8, 5, 6), V(12, 5, 10), V(16, 5, 14)};
    DrawTexturedPolygon(*canvas.surface, TexturedSpan128, *texture.bitmap, flat, 4);
    PointSet row;
    for (int32_t x = 8; x <= 16; ++x) row.insert({x, 5});
    EXPECT_EQ(Changed(canvas), row);
    DrawTexturedPolygon(*canvas.surface, TexturedSpan128, *texture.bitmap, flat, 0);
    DrawTexturedPolygon(*canvas.surface, TexturedSpan128, *texture.bitmap, nullptr, 4);
    PolygonVertex huge[] = {V(-40000, -40000), V(40000, -40000, 127), V(40000, 40000, 127, 7), V(-40000, 40000, 0, 7)};
    DrawTexturedPolygon(*canvas.surface, TexturedSpan128, *texture.bitmap, huge, 4);
    EXPECT_TRUE(canvas.GuardsIntact());
}

}  // namespace
