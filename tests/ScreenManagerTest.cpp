// The screen manager and the screen base: walk orders, closing inside walks,
// stylus routing with capture, succession, pacing and the hint label.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Ticks.h"
#include "game/Game.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "platform/Clock.h"
#include "tests/ScratchDirectory.h"
#include "ui/HintLabel.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"
#include "ui/Widget.h"

namespace {

// Runs a real Game over a 320 by 240 pixel buffer and checks its screen manager mostly by the
// order of the events it causes. The recording screens and widgets append to one shared log, and
// the screens do so even from their destructors, so deletions appear in line with updates, draws
// and taps. The fixture empties the log, builds the game and borrows its manager; a test then
// pushes screens, drives a walk and compares the log, often clearing it between phases. Flags set
// on a pushed screen make it close, capture or fade in the middle of a walk.
std::vector<std::string> gEvents;

// A screen that records what reaches it and can be told to act inside a walk.
class RecordingScreen : public Screen {
public:
    RecordingScreen(UiContext* game, const char* name) : Screen(game), name(name) {}
    ~RecordingScreen() override { gEvents.push_back(name + ".deleted"); }

    void Update() override {
        gEvents.push_back(name + ".update");
        if (closeOnUpdate) {
            // Close deletes this screen, so the method must return before it reads another member.
            Close();
            return;
        }
        // This deletes the screen as well, so it has to stay the last statement.
        if (closeAllOnUpdate) manager->CloseAll();
    }
    void DrawContent() override { gEvents.push_back(name + ".draw"); }
    bool StylusDown(int32_t x, int32_t y) override {
        gEvents.push_back(name + ".down");
        // The capture is set whether or not the tap is then taken, so a test can have a capturing
        // screen that refuses the stylus.
        if (captureOnDown) manager->SetCapture(this);
        // With takesDown set the base is skipped, so neither children nor widgets see the tap and
        // no command is sent.
        return takesDown || Screen::StylusDown(x, y);
    }
    void StylusUp() override { gEvents.push_back(name + ".up"); }
    void StylusMove(int32_t x, int32_t y) override {
        gEvents.push_back(name + ".move " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnCommand(int32_t id, Widget*, int32_t x, int32_t y) override {
        gEvents.push_back(name + ".command " + std::to_string(id) + " at " + std::to_string(x) + "," +
                          std::to_string(y));
        // FadeOut reaches HasFadedOut before it returns, and that deletes this screen; nothing may
        // follow it here.
        if (fadeOnCommand) FadeOut();
    }
    void HasFadedOut() override {
        // Read what is needed before closing, as a real screen must.
        ScreenManager* m = manager;
        UiContext* g = game;
        std::string successor = name + "+";
        bool push = pushSuccessor;
        Close();
        // Pushed after Close, so the log shows the deletion first and the successor lands on top.
        // Only the local copies are used, since the members are gone by now.
        if (push) m->Push(new RecordingScreen(g, successor.c_str()));
    }

    std::string name;
    bool closeOnUpdate = false;
    bool closeAllOnUpdate = false;
    bool takesDown = false;
    bool captureOnDown = false;
    bool fadeOnCommand = false;
    bool pushSuccessor = true;
};

// A widget of the base kind that records its drawing.
class RecordingWidget : public Widget {
public:
    RecordingWidget(const char* name, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h)
        : Widget(id, x, y, w, h), name(name) {}
    void Draw(Screen*) override { gEvents.push_back(name + ".draw"); }
    std::string name;
};

// A widget with the margin hit test, as the labels and text buttons use it.
class MarginWidget : public Widget {
public:
    MarginWidget(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) : Widget(id, x, y, w, h) {}
    // Replaces the plain hit test with the wider one, which also ignores the enabled flag and an
    // id of -1.
    bool StylusDown(Screen* screen, int32_t px, int32_t py) override { return HitWithMargin(screen, px, py); }
};

class ScreenManagerTest : public ::testing::Test {
protected:
    ScreenManagerTest() : pixels(320 * 240) {
        gEvents.clear();
        game = new Game;
        // A scratch base directory: the button art is not there, so it loads empty.
        game->SetBaseDirectory(dir.Path().c_str());
        // The surface draws into the fixture's own vector, so a test reads the pixel at (x, y) as
        // pixels[y * 320 + x].
        game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
        std::fill(pixels.begin(), pixels.end(), 0xFFFF);   // over the start-up pattern
        manager = game->screens;
    }
    // Runs before the members are destroyed, so the game goes while its pixel buffer still exists.
    // A test that deletes the game itself must set the pointer to null.
    ~ScreenManagerTest() override { delete game; }

    // The manager deletes the screen when it closes, so the returned pointer is good only until
    // then.
    RecordingScreen* Push(const char* name) {
        RecordingScreen* s = new RecordingScreen(game, name);
        manager->Push(s);
        return s;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Bottom to top. The cast holds only while tests push nothing but RecordingScreens.
        for (int32_t i = 0; i < manager->screens.count; i++)
            names.push_back(static_cast<RecordingScreen*>(manager->screens.At(i))->name);
        return names;
    }
    // A font whose every glyph is 5 wide with spacing 1, 10 rows high, no strip.
    void GiveSmallOutlinedFont() {
        // Each character advances 5 + 1 = 6 pixels, which the hint test's widths rely on.
        Font* font = new Font;
        for (uint8_t& w : font->glyphWidth) w = 5;
        font->spacing = 1;
        font->cellHeight = 10;
        game->fonts[3] = font;
    }

    ScratchDirectory dir;
    std::vector<uint16_t> pixels;
    Game* game = nullptr;
    ScreenManager* manager = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(ScreenManagerTest, EmptyManagerNeitherDrawsNorWaitsNorTakesTheStylus) {
    uint32_t before = Ticks();
    manager->Step();
    // With no screens Step returns without waiting for the frame period, so the clock has not
    // moved.
    EXPECT_EQ(Ticks(), before);
    EXPECT_FALSE(manager->StylusDown(Point{10, 10}));
    EXPECT_FALSE(manager->StylusMove(Point{11, 10}));
    EXPECT_FALSE(manager->StylusUp(Point{12, 10}));
    EXPECT_EQ(manager->active, 0);
}

TEST_F(ScreenManagerTest, PushActivatesOnceAndGrowsTheStackInOrder) {
    Push("a");
    ASSERT_EQ(manager->active, 1);
    Bitmap* art = manager->ButtonArt();
    ASSERT_NE(art, nullptr);
    uint32_t started = manager->lastFrameTick;
    // Moves the clock on, so a later push that restarted the pacing would show up as a different
    // lastFrameTick.
    PlatformSleep(100);
    for (const char* name : {"b", "c", "d", "e", "f"}) Push(name);
    // Neither the art nor the pacing clock is touched by later pushes.
    EXPECT_EQ(manager->ButtonArt(), art);
    EXPECT_EQ(manager->lastFrameTick, started);
    EXPECT_EQ(manager->screens.capacity, 10);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    // The last screen must point back at the manager's list after the pushes that made it grow.
    EXPECT_EQ(manager->screens.At(5)->container, &manager->screens);
}

TEST_F(ScreenManagerTest, UpdatesRunTopFirstAndStepDrawsBottomToTop) {
    Push("a");
    Push("b");
    Push("c");
    manager->UpdateScreens();
    EXPECT_EQ(gEvents, (Events{"c.update", "b.update", "a.update"}));
    gEvents.clear();
    manager->Step();
    EXPECT_EQ(gEvents, (Events{"c.update", "b.update", "a.update", "a.draw", "b.draw", "c.draw"}));
}

TEST_F(ScreenManagerTest, ScreenClosingItselfInTheUpdateWalkLetsTheWalkGoOn) {
    Push("a");
    // b sits in the middle: removing it moves c from index 2 to 1, yet a must still be updated and
    // c must not be updated twice.
    Push("b")->closeOnUpdate = true;
    Push("c");
    manager->UpdateScreens();
    EXPECT_EQ(gEvents, (Events{"c.update", "b.update", "b.deleted", "a.update"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(ScreenManagerTest, CloseAllFromTheTopScreenEndsTheUpdateWalk) {
    Push("a");
    Push("b");
    Push("c")->closeAllOnUpdate = true;
    manager->UpdateScreens();
    // Closed top first; nothing is updated after the stack has gone.
    EXPECT_EQ(gEvents, (Events{"c.update", "c.deleted", "b.deleted", "a.deleted"}));
    EXPECT_EQ(manager->screens.count, 0);
}

TEST_F(ScreenManagerTest, StylusDownAsksTopFirstUntilTakenAndUpReachesEveryScreen) {
    Push("a");
    Push("b")->takesDown = true;
    Push("c");
    // c is asked and refuses, b takes it, and a is never asked.
    EXPECT_TRUE(manager->StylusDown(Point{5, 6}));
    EXPECT_EQ(gEvents, (Events{"c.down", "b.down"}));
    gEvents.clear();
    // Without a capture no screen sees the moves, but the stroke stays taken.
    EXPECT_TRUE(manager->StylusMove(Point{7, 8}));
    EXPECT_TRUE(manager->StylusUp(Point{9, 9}));
    // c gets the release too, although it refused the tap.
    EXPECT_EQ(gEvents, (Events{"c.up", "b.up", "a.up"}));
    EXPECT_EQ(manager->stylusDown, 0);
    EXPECT_EQ(manager->stylusPoint.x, 9);

    gEvents.clear();
    // Removes b, the only taker. With a and c refusing, the release that follows is reported as
    // not taken either.
    manager->screens.At(1)->Close();
    EXPECT_FALSE(manager->StylusDown(Point{5, 6}));
    EXPECT_FALSE(manager->StylusUp(Point{5, 6}));
}

TEST_F(ScreenManagerTest, CaptureReceivesMovesUntilStylusUp) {
    Push("a");
    RecordingScreen* b = Push("b");
    b->captureOnDown = true;
    Push("c");
    // The tap is refused by all three screens, yet b has captured, so the moves go to b alone.
    EXPECT_FALSE(manager->StylusDown(Point{1, 1}));
    gEvents.clear();
    manager->StylusMove(Point{30, 40});
    EXPECT_EQ(gEvents, (Events{"b.move 30,40"}));
    manager->StylusUp(Point{300, 200});
    EXPECT_EQ(manager->capture, nullptr);
    gEvents.clear();
    manager->StylusMove(Point{31, 41});
    EXPECT_TRUE(gEvents.empty());

    // A capturing screen that is deleted gives up the capture.
    manager->StylusDown(Point{1, 1});
    // A capture left pointing at b would send the next move to a deleted screen.
    b->Close();
    gEvents.clear();
    manager->StylusMove(Point{32, 42});
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(ScreenManagerTest, FadeOutClosesAtOnceAndTheSuccessorIsOnTop) {
    Push("a");
    RecordingScreen* b = Push("b");
    RecordingWidget* w = new RecordingWidget("w", 1, 0, 0, 10, 10);
    b->AddWidget(w);
    b->AddChild(new RecordingScreen(game, "child"));
    b->FadeOut();
    // The body of b's destructor logs before the base class destroys the children, so b comes
    // first. Both b and w are dangling from here on.
    EXPECT_EQ(gEvents, (Events{"b.deleted", "child.deleted"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b+"}));
}

TEST_F(ScreenManagerTest, ScreenClosingItselfFromAWidgetTapEndsTheStylusWalk) {
    // a would take the tap if the walk went on after b is deleted, which would add a.down to the
    // log.
    Push("a")->takesDown = true;
    RecordingScreen* b = Push("b");
    b->fadeOnCommand = true;
    b->AddWidget(new Widget(7, 100, 50, 20, 10));
    EXPECT_TRUE(manager->StylusDown(Point{105, 52}));
    // Neither the screen below nor the successor is offered the same tap.
    EXPECT_EQ(gEvents, (Events{"b.down", "b.command 7 at 5,2", "b.deleted"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b+"}));
    gEvents.clear();
    // The manager remembers that the stroke was taken, even though the screen that took it is
    // gone; the successor is the first to get the release.
    EXPECT_TRUE(manager->StylusUp(Point{105, 52}));
    EXPECT_EQ(gEvents, (Events{"b+.up", "a.up"}));
}

TEST_F(ScreenManagerTest, StepsAreNeverShorterThanTheFramePeriod) {
    Push("a");
    uint32_t previous = Ticks();
    // Starts the pacing from now, so the first Step has a full period to wait.
    manager->lastFrameTick = previous;
    for (int i = 0; i < 4; i++) {
        manager->Step();
        EXPECT_EQ(Ticks() - previous, 33u);
        EXPECT_EQ(manager->lastFrameTick, Ticks());
        previous = Ticks();
    }
    // A frame that took longer already waits no more.
    PlatformSleep(50);
    manager->Step();
    // 50 ms is already more than the 33 ms period, so Step adds nothing to it.
    EXPECT_EQ(Ticks() - previous, 50u);
}

TEST_F(ScreenManagerTest, GameRoutesFramesAndStylusThroughTheManager) {
    Push("a")->takesDown = true;
    game->Update();
    EXPECT_EQ(gEvents, (Events{"a.update"}));
    gEvents.clear();
    uint32_t before = Ticks();
    // Draw runs a whole manager step, so the screen is updated again before it is drawn and the
    // frame wait happens here.
    game->Draw();
    EXPECT_EQ(gEvents, (Events{"a.update", "a.draw"}));
    EXPECT_EQ(Ticks() - before, 33u);
    EXPECT_TRUE(game->StylusDown(Point{3, 4}));
    EXPECT_TRUE(game->StylusMove(Point{3, 5}));
    EXPECT_TRUE(game->StylusUp(Point{3, 6}));
}

TEST_F(ScreenManagerTest, DestroyingTheManagerDeletesScreensBottomFirst) {
    Push("a");
    Push("b");
    delete game;
    game = nullptr;
    // The opposite order to CloseAll, which deletes from the top down.
    EXPECT_EQ(gEvents, (Events{"a.deleted", "b.deleted"}));
}

TEST_F(ScreenManagerTest, HintMovesLeftAtTheRightEdgeAndExpiresAfterOneSecond) {
    GiveSmallOutlinedFont();
    Push("a");
    HintLabel* hint = manager->Hint();
    // "<MISSING>": 9 characters of 6 pixels.
    hint->Show(12345, Point{300, 100});
    EXPECT_EQ(hint->width, 54);
    // 300 + 54 = 354 would pass the right edge at 320, so the label moves left to 266.
    EXPECT_EQ(hint->x, 320 - 54);
    EXPECT_EQ(hint->y, 100);
    hint->Show(12345, Point{266, 20});
    // 266 + 54 = 320 fits exactly, so the position is kept.
    EXPECT_EQ(hint->x, 266);

    hint->Show(12345, Point{300, 100});
    // Makes the next Step wait the full 33 ms, which the sleep below counts on.
    manager->lastFrameTick = Ticks();
    manager->Step();
    // The box is darkened inside and outlined in black.
    EXPECT_EQ(pixels[101 * 320 + 270], (uint16_t)((0xFFFF >> 1) & game->surface->namedColours[kGrey]));
    EXPECT_EQ(pixels[100 * 320 + 266], game->surface->namedColours[kBlack]);

    std::fill(pixels.begin(), pixels.end(), 0xFFFF);
    // 33 ms spent in the Step above plus 966 here make 999.
    PlatformSleep(1000 - 33 - 1);
    manager->Step();   // 999 ms after Show, and no wait: the frame was long
    EXPECT_NE(pixels[101 * 320 + 270], 0xFFFF);
    // The recording screen paints nothing, so an old hint would stay in the buffer and look
    // freshly drawn.
    std::fill(pixels.begin(), pixels.end(), 0xFFFF);
    PlatformSleep(1);
    manager->Step();
    EXPECT_EQ(pixels[101 * 320 + 270], 0xFFFF);
}

TEST_F(ScreenManagerTest, HintBelowAWidgetAndWithoutAFontDrawsNothing) {
    Push("a");
    Widget w(1, 40, 30, 20, 12);
    manager->Hint()->ShowBelow(12345, &w);
    EXPECT_EQ(manager->Hint()->x, 40);
    // The widget's top plus its height: 30 + 12 = 42.
    EXPECT_EQ(manager->Hint()->y, 42);
    manager->Step();
    // ASSERT stops at the first wrong pixel; EXPECT could report 76,800 of them.
    for (uint16_t p : pixels) ASSERT_EQ(p, 0xFFFF);
}

// ---- the screen base

TEST_F(ScreenManagerTest, ScreenDrawsWidgetsThenContentThenChildren) {
    RecordingScreen* s = Push("s");
    s->AddWidget(new RecordingWidget("w0", 1, 0, 0, 5, 5));
    s->AddWidget(new RecordingWidget("w1", 2, 0, 0, 5, 5));
    RecordingScreen* child = new RecordingScreen(game, "child");
    s->AddChild(child);
    // A child belongs to its parent's list, not to the manager's.
    EXPECT_EQ(child->container, &s->children);
    s->Draw();
    EXPECT_EQ(gEvents, (Events{"w0.draw", "w1.draw", "s.draw", "child.draw"}));
}

TEST_F(ScreenManagerTest, ChildrenThenLaterWidgetsGetTheTapFirst) {
    RecordingScreen* s = Push("s");
    s->AddWidget(new Widget(1, 0, 0, 100, 100));
    s->AddWidget(new Widget(2, 10, 10, 20, 20));
    EXPECT_TRUE(s->StylusDown(15, 15));
    EXPECT_TRUE(s->StylusDown(50, 50));
    // (15, 15) lies in both widgets and the later one wins, getting the point relative to its own
    // corner: 15 - 10 = 5. (50, 50) lies only in the first.
    EXPECT_EQ(gEvents, (Events{"s.down", "s.command 2 at 5,5", "s.down", "s.command 1 at 50,50"}));

    gEvents.clear();
    RecordingScreen* child = new RecordingScreen(game, "child");
    child->takesDown = true;
    s->AddChild(child);
    EXPECT_TRUE(s->StylusDown(15, 15));
    // The child is asked before the widgets, so no command follows.
    EXPECT_EQ(gEvents, (Events{"s.down", "child.down"}));

    // A screen with nothing in it takes nothing.
    RecordingScreen* empty = Push("empty");
    // The qualified call goes straight to the base hit test, past the recording override.
    EXPECT_FALSE(empty->Screen::StylusDown(15, 15));
}

TEST_F(ScreenManagerTest, WidgetHitTestsAtTheirEdges) {
    RecordingScreen* s = Push("s");
    // The widget's position is relative to the screen: 100 + 10 = 110 across and 50 + 10 = 60
    // down.
    s->originX = 100;
    s->originY = 50;
    struct Case {
        const char* what;
        int32_t id;
        bool enabled;
        bool margin;
        int32_t x, y;
        bool taken;
        bool sent;
    };
    // The widget covers (110, 60) to (129, 69) on the surface.
    const Case cases[] = {
        {"top-left corner", 3, true, false, 110, 60, true, true},
        {"last pixel", 3, true, false, 129, 69, true, true},
        {"right edge", 3, true, false, 130, 65, false, false},
        {"bottom edge", 3, true, false, 115, 70, false, false},
        {"disabled swallows", 3, false, false, 115, 65, true, false},
        {"id -1 is inert", -1, true, false, 115, 65, false, false},
        {"margin takes the right edge", 3, true, true, 130, 65, true, true},
        {"margin left reach", 3, true, true, 108, 58, true, true},
        {"past the margin", 3, true, true, 132, 65, false, false},
        {"margin ignores disabled and -1", -1, false, true, 131, 71, true, true},
    };
    // The margin reaches two pixels: 110 - 2 = 108 and 129 + 2 = 131 are hits, 132 is not. Being
    // taken and sending a command are checked apart, because a disabled widget swallows the tap
    // silently.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Widget* w = c.margin ? new MarginWidget(c.id, 10, 10, 20, 10) : new Widget(c.id, 10, 10, 20, 10);
        w->enabled = c.enabled;
        gEvents.clear();
        EXPECT_EQ(w->StylusDown(s, c.x, c.y), c.taken);
        EXPECT_EQ(gEvents.size(), c.sent ? 1u : 0u);
        if (c.sent && !gEvents.empty()) {
            // Commands carry the point relative to the widget, which goes negative in the left
            // margin: (108, 58) is sent as -2,-2.
            std::string expected = "s.command " + std::to_string(c.id) + " at " + std::to_string(c.x - 110) + "," +
                                   std::to_string(c.y - 60);
            EXPECT_EQ(gEvents[0], expected);
        }
        // The widget was never added to the screen, so the test has to free it.
        delete w;
    }
}

TEST_F(ScreenManagerTest, ClosingAChildLeavesItsParentIntact) {
    RecordingScreen* s = Push("s");
    RecordingScreen* c1 = new RecordingScreen(game, "c1");
    RecordingScreen* c2 = new RecordingScreen(game, "c2");
    s->AddChild(c1);
    s->AddChild(c2);
    c2->closeOnUpdate = true;
    // RecordingScreen's own Update does not pass on to children, so the base version is called by
    // name. It walks them last first, and c1 must still be reached after c2 deletes itself.
    s->Screen::Update();
    EXPECT_EQ(gEvents, (Events{"c2.update", "c2.deleted", "c1.update"}));
    EXPECT_EQ(s->children.count, 1);
    EXPECT_EQ(s->children.At(0), c1);
    EXPECT_EQ(c1->container, &s->children);
}

}  // namespace
