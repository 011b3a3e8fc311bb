// The list box: thumb size and position, arrows and thumb drags that follow
// the stylus until it is lifted, taps mapped to rows, and the rows drawn.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "graphics/Surface.h"
#include "tests/ScratchDirectory.h"
#include "ui/ColourBox.h"
#include "ui/ImageWidget.h"
#include "ui/ListBox.h"
#include "ui/ListSource.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"

namespace {

class RecordingSource : public ListSource {
public:
    void DrawItem(int32_t index, int32_t x, int32_t y) override {
        drawn.push_back(std::to_string(index) + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    void ItemChosen(int32_t index) override { chosen.push_back(index); }
    std::vector<std::string> drawn;
    std::vector<int32_t> chosen;
};

class ListBoxTest : public ::testing::Test {
protected:
    ListBoxTest() : pixels(320 * 240) {
        game = new Game;
        // A scratch base directory: the arrow art is not there.
        game->SetBaseDirectory(dir.Path().c_str());
        game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
        manager = game->screens;
    }
    ~ListBoxTest() override { delete game; }

    // A box at (20, 30) on a parent screen stacked on the manager.
    ListBox* Show(int32_t width, int32_t height, int32_t rowHeight, int32_t count) {
        Screen* parent = new Screen(game);
        manager->Push(parent);
        ListBox* box = new ListBox(game, &source, 20, 30, width, height);
        box->rowHeight = rowHeight;
        box->SetCount(count);
        parent->AddChild(box);
        // The arrows as 12 x 12 pictures would make them.
        box->upButton->width = box->upButton->height = 12;
        box->downButton->width = box->downButton->height = 12;
        return box;
    }
    void Tap(int32_t x, int32_t y) {
        manager->StylusDown({x, y});
        manager->StylusUp({x, y});
    }

    ScratchDirectory dir;
    std::vector<uint16_t> pixels;
    Game* game = nullptr;
    ScreenManager* manager = nullptr;
    RecordingSource source;
};

TEST_F(ListBoxTest, WidgetsArePlacedAlongTheRightEdgeInTheBoxColours) {
    ListBox* box = Show(100, 120, 16, 3);
    EXPECT_EQ(box->colour, 0xFFFF);
    EXPECT_EQ((std::vector<int32_t>{box->panel->x, box->panel->y, box->panel->width, box->panel->height}),
              (std::vector<int32_t>{0, 0, 100, 120}));
    EXPECT_EQ((std::vector<int32_t>{box->listX, box->listY, box->listWidth, box->listHeight}),
              (std::vector<int32_t>{2, 2, 96, 116}));
    EXPECT_EQ((std::vector<int32_t>{box->track->x, box->track->y, box->track->width, box->track->height}),
              (std::vector<int32_t>{87, 13, 12, 94}));
    EXPECT_EQ((std::vector<int32_t>{box->upButton->x, box->upButton->y, box->downButton->x, box->downButton->y}),
              (std::vector<int32_t>{87, 1, 87, 107}));
    // White taken apart, each channel divided by 4, packed again.
    EXPECT_EQ(static_cast<ColourBox*>(box->track)->colour, 0x39E7);
    EXPECT_EQ(static_cast<ColourBox*>(box->thumb)->colour, 0xFFFF);
    EXPECT_EQ(static_cast<ImageWidget*>(box->upButton)->colourMask, 0xFFFF);
    EXPECT_EQ(static_cast<ImageWidget*>(box->downButton)->colourMask, 0xFFFF);
}

TEST_F(ListBoxTest, ThumbShrinksWithTheHiddenRowsAndMovesWithTheFirstRow) {
    struct Case {
        int32_t height, rowHeight, count, first;
        int32_t thumbY, thumbHeight;
    };
    // Height 100: the track is 74 high from y 13, the full thumb 72 from y 14.
    const Case cases[] = {
        {100, 16, 0, 0, 14, 72},      // no rows
        {100, 16, 3, 0, 14, 72},      // fewer rows than fit
        {100, 16, 6, 0, 14, 72},      // exactly the 6 that fit
        {100, 16, 7, 0, 14, 63},      // s = 67 * 1 / 7 = 9
        {100, 16, 7, 1, 23, 63},
        {100, 16, 20, 0, 14, 26},     // s = 67 * 14 / 20 = 46
        {100, 16, 20, 7, 37, 26},     // 7 * 46 / 14 = 23
        {100, 16, 20, 14, 60, 26},    // the thumb ends one above the track's end
        {100, 16, 100, 50, 46, 10},   // s = 62; 50 * 62 / 94 = 32, truncated
        {100, 20, 6, 1, 25, 61},      // 5 rows fit; s = 67 / 6 = 11
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " row " << c.rowHeight << " count " << c.count
                                        << " first " << c.first);
        ListBox* box = Show(100, c.height, c.rowHeight, c.count);
        box->first = c.first;
        box->Layout();
        EXPECT_EQ(box->thumb->x, 88);
        EXPECT_EQ(box->thumb->width, 10);
        EXPECT_EQ(box->thumb->y, c.thumbY);
        EXPECT_EQ(box->thumb->height, c.thumbHeight);
        manager->CloseAll();
    }
}

TEST_F(ListBoxTest, ArrowsScrollOneRowPerMoveUntilTheStylusIsLifted) {
    // Height 100: f = (96 - 16 + 1) / 16 = 5, so the down arrow stops at
    // first 10 - 1 - 5 = 4.
    ListBox* box = Show(100, 100, 16, 10);
    Tap(20 + 90, 30 + 90);
    EXPECT_EQ(box->first, 1);
    EXPECT_EQ(manager->capture, nullptr);

    manager->StylusDown({20 + 90, 30 + 90});
    EXPECT_EQ(box->first, 2);
    EXPECT_EQ(manager->capture, box);
    std::vector<int32_t> seen;
    // Moves anywhere keep scrolling, even far outside the box.
    for (int32_t i = 0; i < 4; i++) {
        manager->StylusMove({300, 5});
        seen.push_back(box->first);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 4, 4, 4}));
    EXPECT_EQ(box->thumb->y, 14 + (4 * ((67 * 4) / 10)) / 4);
    manager->StylusUp({300, 5});
    manager->StylusMove({300, 5});
    EXPECT_EQ(box->first, 4);

    manager->StylusDown({20 + 90, 30 + 5});
    EXPECT_EQ(box->first, 3);
    seen.clear();
    for (int32_t i = 0; i < 4; i++) {
        manager->StylusMove({20 + 90, 30 + 5});
        seen.push_back(box->first);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 1, 0, 0}));
    manager->StylusUp({20 + 90, 30 + 5});
    EXPECT_TRUE(source.chosen.empty());
}

TEST_F(ListBoxTest, DownArrowAndThumbDragStopAtTheirOwnLastRow) {
    struct Case {
        int32_t height, count;
        int32_t arrowLast, dragLast;
    };
    // The arrow stops at count - 1 - (height - 4 - 16 + 1) / 16; the drag at
    // count - height / 16. Heights just past a multiple of 16 differ by one.
    const Case cases[] = {
        {100, 10, 4, 4},
        {96, 10, 5, 4},
        {98, 10, 5, 4},
        {99, 10, 4, 4},
        {100, 6, 0, 0},
        {100, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " count " << c.count);
        ListBox* box = Show(100, c.height, 16, c.count);
        manager->StylusDown({20 + 90, 30 + c.height - 10});
        for (int32_t i = 0; i < 20; i++) manager->StylusMove({0, 0});
        manager->StylusUp({0, 0});
        EXPECT_EQ(box->first, c.arrowLast);

        box->first = 0;
        box->Layout();
        manager->StylusDown({20 + 90, 30 + 15});
        EXPECT_EQ(manager->capture, box);
        manager->StylusMove({20 + 90, 239});
        manager->StylusUp({20 + 90, 239});
        EXPECT_EQ(box->first, c.dragLast);
        manager->CloseAll();
    }
}

// A wheel notch is a tap on an arrow: a row a notch, stopping where the
// arrows stop (the last row the last whole one drawn) and at the top; the
// notch reaches the box through its parent, and a box whose rows all fit
// lets it go by.
TEST_F(ListBoxTest, WheelScrollsARowANotchAndStopsWhereTheArrowsStop) {
    struct Case {
        int32_t height, count;
        bool taken;
        std::vector<int32_t> down;   // first after each of seven notches down
    };
    const Case cases[] = {
        {100, 10, true, {1, 2, 3, 4, 4, 4, 4}},
        {96, 10, true, {1, 2, 3, 4, 5, 5, 5}},   // one further than the thumb goes, as the arrow
        {100, 7, true, {1, 1, 1, 1, 1, 1, 1}},
        {100, 6, false, {0, 0, 0, 0, 0, 0, 0}},
        {100, 0, false, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " count " << c.count);
        ListBox* box = Show(100, c.height, 16, c.count);
        Screen* parent = manager->screens.items[manager->screens.count - 1];
        std::vector<int32_t> down;
        int32_t thumbTop = box->thumb->y;
        for (int32_t i = 0; i < 7; i++) {
            EXPECT_EQ(parent->Wheel(-1), c.taken);
            down.push_back(box->first);
        }
        EXPECT_EQ(down, c.down);
        // The thumb follows, as it does the arrows.
        EXPECT_EQ(box->thumb->y > thumbTop, c.down.back() > 0);
        std::vector<int32_t> up;
        for (int32_t i = 0; i < 7; i++) {
            manager->Wheel(1);
            up.push_back(box->first);
        }
        EXPECT_EQ(up.back(), 0);
        EXPECT_EQ(box->thumb->y, thumbTop);
        EXPECT_TRUE(source.chosen.empty());
        manager->CloseAll();
    }
}

TEST_F(ListBoxTest, ThumbDragMapsTheThumbTopOntoTheRows) {
    // Height 100, 20 rows: the thumb is 26 high, the track 74 from y 13, so
    // the thumb top travels 48 pixels over 14 rows.
    ListBox* box = Show(100, 100, 16, 20);
    // Pressed 6 below the thumb's top (absolute y 30 + 14 + 6).
    manager->StylusDown({20 + 92, 30 + 20});
    ASSERT_EQ(manager->capture, box);
    EXPECT_EQ(box->grabX, 4);
    EXPECT_EQ(box->grabY, 6);
    EXPECT_EQ(box->first, 0);
    struct Move {
        int32_t y, first;
    };
    const Move moves[] = {
        {30 + 6 + 13 + 24, 7},    // halfway: 24 * 14 / 48
        {30 + 6 + 13 + 48, 14},   // the end of the travel
        {30 + 6 + 13 + 47, 13},   // truncated
        {30 + 6 + 13 + 3, 0},     // 3 * 14 / 48 = 0
        {30 + 6 + 13 + 4, 1},
        {0, 0},                   // above the track
        {239, 14},                // below it
        {-50, 0},
    };
    for (const Move& m : moves) {
        manager->StylusMove({500, m.y});
        EXPECT_EQ(box->first, m.first) << "stylus at y " << m.y;
    }
    manager->StylusMove({0, 30 + 6 + 13 + 24});
    manager->StylusUp({0, 0});
    EXPECT_EQ(box->first, 7);
    manager->StylusMove({0, 239});
    EXPECT_EQ(box->first, 7);
    EXPECT_TRUE(source.chosen.empty());
}

TEST_F(ListBoxTest, TapsInTheListAreaChooseRowsWithoutCheckingTheCount) {
    struct Case {
        const char* name;
        int32_t first, count;
        int32_t x, y;         // relative to the box
        int32_t chosen;       // -1: nothing chosen
    };
    // Height 100: the list area is (2, 2) to (98, 98), edges included.
    const Case cases[] = {
        {"top row", 3, 20, 10, 2, 3},
        {"last pixel of the top row", 3, 20, 10, 17, 3},
        {"second row", 3, 20, 10, 18, 4},
        {"left edge of the area", 3, 20, 2, 50, 6},
        {"bottom edge of the area", 3, 20, 10, 98, 9},
        {"left frame", 3, 20, 1, 50, -1},
        {"top frame", 3, 20, 10, 1, -1},
        {"bottom frame", 3, 20, 10, 99, -1},
        {"past the last row", 0, 3, 10, 60, 3},
        {"far past the last row", 0, 3, 10, 98, 6},
        {"empty list", 0, 0, 10, 2, 0},
        {"the track does not page", 3, 20, 92, 80, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListBox* box = Show(100, 100, 16, c.count);
        box->first = c.first;
        box->Layout();
        source.chosen.clear();
        Tap(20 + c.x, 30 + c.y);
        EXPECT_TRUE(manager->stylusConsumed);
        EXPECT_EQ(source.chosen, c.chosen < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.chosen});
        EXPECT_EQ(box->first, c.first);
        manager->CloseAll();
    }
}

TEST_F(ListBoxTest, DrawsTheRowsThatFitTheListAreaFromTheFirst) {
    struct Case {
        int32_t height, count, first;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {100, 20, 3, {"3@22,32", "4@22,48", "5@22,64", "6@22,80", "7@22,96", "8@22,112"}},
        {96, 20, 0, {"0@22,32", "1@22,48", "2@22,64", "3@22,80", "4@22,96"}},
        {100, 2, 0, {"0@22,32", "1@22,48"}},
        {100, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " count " << c.count);
        ListBox* box = Show(100, c.height, 16, c.count);
        box->first = c.first;
        box->Layout();
        source.drawn.clear();
        box->Draw();
        EXPECT_EQ(source.drawn, c.drawn);
        manager->CloseAll();
    }
}

}  // namespace
