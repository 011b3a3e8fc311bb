// Rectangles (fill, frame, darken) and lines: clipping and the pixels set.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "graphics/Line.h"
#include "graphics/Rect.h"
#include "tests/Canvas.h"

namespace {

// Background and ink must differ, because changed pixels are found by comparing against the
// background.
const uint16_t kBack = 0xFFFF;
const uint16_t kInk = 0x0841;

typedef std::set<std::pair<int32_t, int32_t>> PointSet;

// Scans the whole canvas, not just the clip, so stray pixels outside the expected shape also end
// up in the set. A pixel drawn in the background colour itself goes unnoticed.
PointSet Changed(Canvas& canvas, uint16_t background)
{
    PointSet changed;
    for (int32_t y = 0; y < canvas.height; ++y)
        for (int32_t x = 0; x < canvas.width; ++x)
            if (canvas.At(x, y) != background) changed.insert({x, y});
    return changed;
}

// The clipped rectangle as designed: 0 on the left and top, the clip
// rectangle's right and bottom; empty when either size is 0 or less.
struct Box {
    // Right and bottom are exclusive: left 0 and right 5 cover columns 0 to 4.
    int32_t left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
};
// Works out the expected box without calling the drawing code, so the two can be compared.
Box Clipped(const Surface& s, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Right and bottom come from the unclamped x and y, so the part hidden beyond the edge is
    // lost, not shifted inwards: x -3 with width 8 gives columns 0 to 4.
    Box b = {x < 0 ? 0 : x, y < 0 ? 0 : y, x + w, y + h};
    // A start beyond the clip leaves right below left, for example x 26 and width 3 give 26 to 25,
    // which Empty() must also catch.
    if (b.right > s.clip.right) b.right = s.clip.right;
    if (b.bottom > s.clip.bottom) b.bottom = s.clip.bottom;
    return b;
}

class RectTest : public ::testing::Test {
protected:
    // The canvas is larger than the clip's right 25 and bottom 17, so drawing past those edges
    // lands on pixels the tests can see.
    RectTest() : canvas(30, 20, kBack)
    {
        // The clip's left and top are not used by rectangles; its right and bottom are.
        canvas.surface->clip = ClipRect{4, 3, 25, 17};
    }
    Canvas canvas;
};

TEST_F(RectTest, FillAndDarkenCoverExactlyTheClippedRectangle)
{
    // The fixed seed repeats the same rectangles on every run, so a failure can be reproduced.
    std::mt19937 random(77);
    for (int32_t trial = 0; trial < 2000; ++trial) {
        // The cast comes before the subtraction because the generator's values are unsigned. x
        // runs from -15 to 34 and y from -12 to 27, past every edge of the canvas.
        int32_t x = (int32_t)(random() % 50) - 15, y = (int32_t)(random() % 40) - 12;
        // Sizes start at -5, so zero and negative widths and heights are tried too.
        int32_t w = (int32_t)(random() % 40) - 5, h = (int32_t)(random() % 30) - 5;
        Box box = Clipped(*canvas.surface, x, y, w, h);
        int32_t op = trial % 4;
        // Darkening depends on the colour already there, so each trial needs a fresh background
        // for the fixed expected values to hold.
        canvas.Fill(kBack);
        switch (op) {
        case 0: FillRect(*canvas.surface, x, y, w, h, kInk); break;
        case 1: FillRectNamed(*canvas.surface, x, y, w, h, kBlack); break;
        case 2: DarkenRect(*canvas.surface, x, y, w, h); break;
        case 3: DarkenRectQuarter(*canvas.surface, x, y, w, h); break;
        }
        // Indexed by op, so the order must match the switch above. The last two are the background
        // darkened by each routine.
        const uint16_t expectedValue[] = {kInk, 0x0000, 0x7BEF, 0x39E7};
        for (int32_t py = 0; py < canvas.height; ++py) {
            for (int32_t px = 0; px < canvas.width; ++px) {
                bool in = !box.Empty() && px >= box.left && px < box.right && py >= box.top && py < box.bottom;
                ASSERT_EQ(canvas.At(px, py), in ? expectedValue[op] : kBack)
                    << "op " << op << " rect " << x << "," << y << " " << w << "x" << h << " at " << px << "," << py;
            }
        }
        ASSERT_TRUE(canvas.GuardsIntact());
    }
}

TEST_F(RectTest, StartingBeyondTheClipEdgeDrawsNothing)
{
    // Starts past and exactly on the exclusive right and bottom edges, then rectangles that end
    // exactly at column 0 and row 0.
    const int32_t cases[][4] = {{26, 5, 3, 3}, {25, 5, 3, 3}, {5, 18, 3, 3}, {5, 17, 3, 3}, {-5, 5, 5, 3}, {5, -4, 3, 4}};
    for (const auto& c : cases) {
        canvas.Fill(kBack);
        FillRect(*canvas.surface, c[0], c[1], c[2], c[3], kInk);
        OutlineRect(*canvas.surface, c[0], c[1], c[2], c[3], kInk);
        EXPECT_TRUE(Changed(canvas, kBack).empty()) << c[0] << "," << c[1];
    }
}

TEST_F(RectTest, NamedFillUsesThePackedTableAndRefusesOtherIndices)
{
    // Pixel (0, 0) lies left of and above the clip rectangle, yet the fill is expected to reach
    // it.
    FillRectNamed(*canvas.surface, 0, 0, 1, 1, kOrange);
    EXPECT_EQ(canvas.At(0, 0), 0xFC63);
    FillRectNamed(*canvas.surface, 1, 0, 1, 1, kGrey);
    EXPECT_EQ(canvas.At(1, 0), 0x7BEF);
    // The indices just below and just above the valid range; both aim at the same pixel, which
    // must keep the background.
    FillRectNamed(*canvas.surface, 2, 0, 1, 1, -1);
    FillRectNamed(*canvas.surface, 2, 0, 1, 1, kNamedColourCount);
    EXPECT_EQ(canvas.At(2, 0), kBack);
}

TEST_F(RectTest, OutlineFramesTheClippedRectangle)
{
    OutlineRect(*canvas.surface, 5, 5, 3, 3, kInk);
    PointSet frame = Changed(canvas, kBack);
    // Nine pixels less the centre.
    EXPECT_EQ(frame.size(), 8u);
    EXPECT_EQ(frame.count({6, 6}), 0u);

    // Crossing the left edge and the clip bottom: framed along both.
    canvas.Fill(kBack);
    // Clipped to columns 0 to 4 and rows 12 to 16. The frame follows the clipped edges instead of
    // being left open where the rectangle was cut.
    OutlineRect(*canvas.surface, -3, 12, 8, 10, kInk);
    PointSet expected;
    for (int32_t x = 0; x < 5; ++x) expected.insert({x, 12}), expected.insert({x, 16});
    // Rows 12 and 16 already hold the corners, so the sides need just the rows between.
    for (int32_t y = 13; y < 16; ++y) expected.insert({0, y}), expected.insert({4, y});
    EXPECT_EQ(Changed(canvas, kBack), expected);

    // Height 1 draws one row; width 1 one column.
    canvas.Fill(kBack);
    OutlineRect(*canvas.surface, 2, 2, 4, 1, kInk);
    EXPECT_EQ(Changed(canvas, kBack), (PointSet{{2, 2}, {3, 2}, {4, 2}, {5, 2}}));
    canvas.Fill(kBack);
    OutlineRect(*canvas.surface, 2, 2, 1, 3, kInk);
    EXPECT_EQ(Changed(canvas, kBack), (PointSet{{2, 2}, {2, 3}, {2, 4}}));
}

TEST_F(RectTest, DarkenPixelOnlyInsideTheSurface)
{
    DarkenPixel(*canvas.surface, 29, 19);   // outside the clip, inside the surface
    EXPECT_EQ(canvas.At(29, 19), 0x7BEF);
    // One step beyond each of the four edges.
    const int32_t outside[][2] = {{-1, 0}, {0, -1}, {30, 0}, {0, 20}};
    for (const auto& p : outside) DarkenPixel(*canvas.surface, p[0], p[1]);
    EXPECT_EQ(Changed(canvas, kBack), (PointSet{{29, 19}}));
    EXPECT_TRUE(canvas.GuardsIntact());
}

TEST_F(RectTest, ClipLargerThanTheBufferStaysInside)
{
    // The clip exceeds the 30 by 20 buffer, so limiting the drawing to the clip alone would write
    // outside it.
    canvas.surface->clip = ClipRect{0, 0, 100, 100};
    FillRect(*canvas.surface, 20, 10, 50, 50, kInk);
    OutlineRect(*canvas.surface, -10, -10, 100, 100, kInk);
    DrawLine(*canvas.surface, -50, -40, 80, 60, kInk);
    EXPECT_TRUE(canvas.GuardsIntact());
    EXPECT_EQ(canvas.At(29, 19), kInk);
}

// Draws on a fresh canvas for each call, so results can't mix. The default clip covers the whole
// canvas.
PointSet Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, ClipRect clip = ClipRect{0, 0, 30, 20})
{
    Canvas canvas(30, 20, kBack);
    canvas.surface->clip = clip;
    DrawLine(*canvas.surface, x0, y0, x1, y1, kInk);
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_TRUE(canvas.GuardsIntact());
    return Changed(canvas, kBack);
}

TEST(LineTest, PixelsPlotted)
{
    struct Case {
        int32_t x0, y0, x1, y1;
        PointSet expected;
    };
    PointSet wide;
    for (int32_t x = 0; x <= 10; ++x) wide.insert({x, 5});
    // In units of 1/4096, the line to (4, 2) has slope 2048, so y passes 0, 2048, 4096, 6144 and
    // 8192, giving rows 0, 0, 1, 1, 2. The line to (3, 1) has slope 1365 and ends at 4095, still
    // row 0. A line whose ends coincide draws nothing.
    const Case cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        // The truncated slope falls one pixel short of the far end.
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {0, 0, 0, 0, {}},
        {-10, 5, 10, 5, wide},
        // Exact diagonals take the vertical branch.
        {2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {3, 0, 3, 3, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        // x = -4096 + k * 1638 in 1/4096: the arithmetic shift keeps the first
        // three rows at column -1 (truncation would give 0 from row 1).
        {-1, 0, 1, 5, {{0, 3}, {0, 4}, {0, 5}}},
        // A rising line: negative slope.
        {0, 2, 4, 0, {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Line(c.x0, c.y0, c.x1, c.y1), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
}

TEST(LineTest, ClipsAgainstAllFourEdgesOfTheClipRectangle)
{
    PointSet expected;
    // The clip's right edge is exclusive, so column 15 stays clear. Unlike rectangles, lines also
    // respect the clip's left and top.
    for (int32_t x = 5; x < 15; ++x) expected.insert({x, 10});
    EXPECT_EQ(Line(0, 10, 20, 10, ClipRect{5, 5, 15, 15}), expected);
    EXPECT_EQ(Line(0, 2, 20, 2, ClipRect{5, 5, 15, 15}), PointSet{});
    PointSet column;
    for (int32_t y = 5; y < 15; ++y) column.insert({7, y});
    // Both ends lie far outside the canvas; rows 5 to 14 remain.
    EXPECT_EQ(Line(7, -100, 7, 100, ClipRect{5, 5, 15, 15}), column);
}

TEST(LineTest, DarkenLineTouchesTheSamePixels)
{
    std::mt19937 random(5);
    for (int32_t trial = 0; trial < 300; ++trial) {
        int32_t x0 = (int32_t)(random() % 60) - 15, y0 = (int32_t)(random() % 50) - 15;
        int32_t x1 = (int32_t)(random() % 60) - 15, y1 = (int32_t)(random() % 50) - 15;
        PointSet drawn = Line(x0, y0, x1, y1);
        // The clip is left as Canvas sets it, so the comparison relies on that matching the
        // full-canvas clip used by Line().
        Canvas canvas(30, 20, kBack);
        DarkenLine(*canvas.surface, x0, y0, x1, y1);
        ASSERT_EQ(Changed(canvas, kBack), drawn);
        // The exact value also shows that no pixel was darkened twice, which would leave it
        // darker.
        for (const auto& p : drawn) ASSERT_EQ(canvas.At(p.first, p.second), 0x7BEF);
    }
}

}  // namespace
