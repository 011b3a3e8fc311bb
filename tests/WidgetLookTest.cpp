// The looks widgets take beyond their design: pressed while the stylus holds
// them, lit under a mouse with no button held. Over a Game with the game's
// art and fonts, so the looks are drawn as a player sees them; commands go
// as they always went.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/Options.h"
#include "files/TextIds.h"
#include "graphics/Bitmap.h"
#include "tests/WorldTestGame.h"
#include "ui/ImageWidget.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"

namespace {
const int32_t kLargeOutlinedFont = 2;

// A screen that counts the commands its widgets send.
class CountingScreen : public Screen {
public:
    explicit CountingScreen(UiContext* game) : Screen(game) {}
    void OnCommand(int32_t id, Widget*, int32_t, int32_t) override { ids.push_back(id); }
    std::vector<int32_t> ids;
};

struct Rect {
    int32_t x, y, w, h;
    bool Holds(int32_t px, int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class WidgetLookTest : public ::testing::Test {
public:
    void SetUp() override {
        std::filesystem::copy_file(std::string(BEAMSET_BINARY_DIR "/data/Wad.dat"), t.dir.Path("Wad.dat"));
        t.game->SetBaseDirectory(t.dir.Path().c_str());
        t.game->Init();
        manager = t.game->screens;
        ASSERT_NE(Font(), nullptr);
        art = new Bitmap(t.game->surface);
        art->CreateBlank(20, 20);
        for (int32_t y = 0; y < 20; y++)
            for (int32_t x = 0; x < 20; x++) art->SetPixel(x, y, 1);
        art->palette[1] = t.Colour(255, 0, 0);
    }
    void TearDown() override {
        manager->CloseAll();
        delete art;
    }

    ::Font* Font() const { return t.game->FontAt(kLargeOutlinedFont); }
    CountingScreen* Push() {
        CountingScreen* s = new CountingScreen(t.game);
        manager->Push(s);
        return s;
    }
    // The stacked screens drawn over a plain background.
    std::vector<uint16_t> Draw() {
        t.Clear();
        for (int32_t i = 0; i < manager->screens.count; i++) manager->screens.items[i]->Draw();
        return t.pixels;
    }
    // Every pixel that differs between two pictures lies in the rectangle.
    static bool DiffersOnlyIn(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, Rect r) {
        bool differs = false;
        for (int32_t y = 0; y < 240; y++) {
            for (int32_t x = 0; x < 320; x++) {
                if (a[y * 320 + x] == b[y * 320 + x]) continue;
                if (!r.Holds(x, y)) {
                    ADD_FAILURE() << "differs at " << x << "," << y << " outside (" << r.x << "," << r.y << ") "
                                  << r.w << " x " << r.h;
                    return false;
                }
                differs = true;
            }
        }
        return differs;
    }
    static Rect Around(const Widget* w, int32_t by) {
        return Rect{w->x - by, w->y - by, w->width + 2 * by, w->height + 2 * by};
    }

    WorldTestGame t;
    ScreenManager* manager = nullptr;
    Bitmap* art = nullptr;
};

// Each kind that sends commands sinks while the stylus holds it, only while
// the stylus stays within its reach, and is itself again on the lift; the
// command goes on the stylus-down, once, as it always did.
TEST_F(WidgetLookTest, ButtonsLookPressedWhileTheStylusStaysOnThem) {
    struct Case {
        const char* kind;
        Widget* (*make)(WidgetLookTest*);
    } cases[] = {
        {"text button",
         [](WidgetLookTest* f) -> Widget* {
             return new TextButton(f->t.game, 5, 255, 255, 255, kTextPlay, 160, 100, 100);
         }},
        {"command label",
         [](WidgetLookTest* f) -> Widget* {
             return new TextLabel(f->t.game, 6, f->Font(), 255, 255, 255, kTextPlay, 60, 40, 1);
         }},
        {"image button", [](WidgetLookTest* f) -> Widget* { return new ImageWidget(7, f->art, 250, 40, 0, 0, 20, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CountingScreen* s = Push();
        Widget* w = s->AddWidget(c.make(this));
        const ::Point centre = {w->x + w->width / 2, w->y + w->height / 2};
        std::vector<uint16_t> plain = Draw();

        manager->StylusDown(centre);
        EXPECT_EQ(s->ids, std::vector<int32_t>{w->id});
        EXPECT_EQ(w->CurrentLook(s), Widget::kLookPressed);
        std::vector<uint16_t> pressed = Draw();
        // Drawn a pixel down and right at most (an outlined text already
        // reaches a pixel past its measured width): the look stays by the widget.
        EXPECT_TRUE(DiffersOnlyIn(plain, pressed, Around(w, 2)));

        manager->StylusMove({5, 230});
        EXPECT_TRUE(Draw() == plain) << "off the widget";
        manager->StylusMove(centre);
        EXPECT_TRUE(Draw() == pressed) << "back on it";
        manager->StylusUp(centre);
        EXPECT_TRUE(Draw() == plain) << "lifted";
        EXPECT_EQ(s->ids.size(), 1u);
        s->Close();
    }
}

// What sends no command the player means keeps its look: a label of id 0
// (whose taps still reach its screen), a disabled image (which swallows them)
// and a background image.
TEST_F(WidgetLookTest, WidgetsThatSendNothingMeantNeverLookPressedOrLit) {
    CountingScreen* s = Push();
    s->AddWidget(new ImageWidget(0, art, 0, 150, 0, 0, 20, 20));
    s->AddWidget(new TextLabel(t.game, 0, Font(), 255, 255, 255, kTextPlay, 60, 40, 1));
    ImageWidget* off = static_cast<ImageWidget*>(s->AddWidget(new ImageWidget(7, art, 250, 40, 0, 0, 20, 20)));
    off->enabled = 0;
    std::vector<uint16_t> plain = Draw();
    for (::Point p : {::Point{10, 160}, ::Point{62, 45}, ::Point{255, 45}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        manager->Hover(p);
        EXPECT_TRUE(Draw() == plain) << "hovered";
        manager->StylusDown(p);
        EXPECT_TRUE(Draw() == plain) << "held";
        manager->StylusUp(p);
    }
    EXPECT_EQ(s->ids, (std::vector<int32_t>{0, 0}));   // the background and the label, as designed
}

// A screen that rebuilds its widgets on a command (as the in-game screen
// does) keeps the button pressed where it stands; a screen that closes
// itself and shows another with a button in the same place (quite possibly
// at the same address) shows that one plain.
TEST_F(WidgetLookTest, APressFollowsAButtonRebuiltInPlaceButNotIntoTheNextScreen) {
    class Rebuilding : public CountingScreen {
    public:
        explicit Rebuilding(UiContext* game) : CountingScreen(game) { Build(5); }
        void Build(int32_t id) {
            ClearWidgets();
            AddWidget(new TextButton(game, id, 255, 255, 255, id == 5 ? kTextPlay : kTextExit, 160, 100, 100));
        }
        void OnCommand(int32_t id, Widget* w, int32_t x, int32_t y) override {
            CountingScreen::OnCommand(id, w, x, y);
            Build(6);   // the test button becomes the stop button
        }
    };
    Rebuilding* r = new Rebuilding(t.game);
    manager->Push(r);
    manager->StylusDown({160, 110});
    ASSERT_EQ(r->widgets.count, 1);
    EXPECT_EQ(r->widgets.At(0)->id, 6);
    EXPECT_EQ(r->widgets.At(0)->CurrentLook(r), Widget::kLookPressed);
    manager->StylusUp({160, 110});
    EXPECT_EQ(r->widgets.At(0)->CurrentLook(r), Widget::kLookPlain);
    r->Close();

    class Replacing : public CountingScreen {
    public:
        explicit Replacing(UiContext* game) : CountingScreen(game) {
            AddWidget(new TextButton(game, 5, 255, 255, 255, kTextPlay, 160, 100, 100));
        }
        void OnCommand(int32_t, Widget*, int32_t, int32_t) override {
            ScreenManager* m = manager;
            UiContext* g = game;
            Close();
            m->Push(new Replacing(g));
        }
    };
    manager->Push(new Replacing(t.game));
    manager->StylusDown({160, 110});
    ASSERT_EQ(manager->screens.count, 1);
    Screen* next = manager->screens.items[0];
    EXPECT_EQ(next->widgets.At(0)->CurrentLook(next), Widget::kLookPlain);
    manager->StylusUp({160, 110});
}

// Hover lights the one widget a tap at the mouse would reach: the topmost of
// overlapping ones, a child screen's before its parent's, through an inert
// image, down the stack where the upper screens have nothing; the rest of
// the picture stays as it was and no command is sent.
TEST_F(WidgetLookTest, HoverLightsExactlyTheWidgetATapWouldReach) {
    CountingScreen* lower = Push();
    Widget* lowerButton = lower->AddWidget(new TextButton(t.game, 1, 255, 255, 255, kTextPlay, 60, 200, 100));
    CountingScreen* top = Push();
    Widget* panel = top->AddWidget(new Panel(2, 100, 20, 200, 60, true));
    Widget* label = top->AddWidget(new TextLabel(t.game, 3, Font(), 255, 255, 255, kTextExit, 110, 30, 1));
    Widget* underInert = top->AddWidget(new TextButton(t.game, 4, 255, 255, 255, kTextPlay, 160, 100, 100));
    top->AddWidget(new ImageWidget(-1, art, 150, 100, 0, 0, 20, 20));
    Widget* parentButton = top->AddWidget(new TextButton(t.game, 5, 255, 255, 255, kTextExit, 260, 150, 100));
    CountingScreen* child = new CountingScreen(t.game);
    top->AddChild(child);
    Widget* childButton = child->AddWidget(new TextButton(t.game, 6, 255, 255, 255, kTextPlay, 260, 160, 100));
    const std::vector<std::pair<CountingScreen*, Widget*>> all = {
        {lower, lowerButton}, {top, panel}, {top, label}, {top, underInert}, {top, parentButton},
        {child, childButton}};
    std::vector<uint16_t> plain = Draw();

    struct Case {
        ::Point at;
        Widget* lit;   // nullptr: nothing
    } cases[] = {
        {{115, 35}, label},          // the label, not the panel under it
        {{250, 70}, panel},     // the panel: lit, but a panel has no look
        {{155, 105}, underInert},    // the inert image lets the mouse through
        {{260, 172}, childButton},   // the child's button over the parent's
        {{260, 152}, parentButton},  // the parent's, above the child's
        {{60, 210}, lowerButton},    // nothing of the top screen there
        {{5, 5}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        manager->Hover(c.at);
        for (const auto& sw : all) {
            EXPECT_EQ(sw.second->CurrentLook(sw.first) == Widget::kLookLit, sw.second == c.lit)
                << "widget " << sw.second->id;
        }
        std::vector<uint16_t> lit = Draw();
        if (c.lit && c.lit != panel) {
            EXPECT_TRUE(DiffersOnlyIn(plain, lit, Around(c.lit, 2)));
        } else {
            EXPECT_TRUE(lit == plain);
        }
    }
    EXPECT_TRUE(lower->ids.empty() && top->ids.empty() && child->ids.empty());
}

// Nothing stays lit once a press starts (nor after it, until the mouse moves
// again), when the mouse leaves, or when a new screen comes up; a mouse moved
// with the stylus held lights nothing.
TEST_F(WidgetLookTest, HoverEndsWithAPressTheMouseLeavingOrANewScreen) {
    CountingScreen* s = Push();
    Widget* b = s->AddWidget(new TextButton(t.game, 0x40, 255, 255, 255, kTextPlay, 160, 100, 100));
    auto lit = [&] { return b->CurrentLook(s) == Widget::kLookLit; };
    const ::Point on = {160, 110}, off = {20, 20};

    manager->Hover(on);
    EXPECT_TRUE(lit());
    manager->StylusDown(off);
    EXPECT_FALSE(lit());
    manager->Hover(on);   // held: the mouse is the stylus
    EXPECT_FALSE(lit());
    manager->StylusUp(off);
    EXPECT_FALSE(lit());

    manager->Hover(on);
    manager->EndHover();
    EXPECT_FALSE(lit());

    manager->Hover(on);
    CountingScreen* over = Push();
    EXPECT_FALSE(lit());
    over->Close();
    EXPECT_TRUE(s->ids.empty());
}

// The Game maps a hover as it maps the stylus: upside down, the point the
// player sees is mirrored across the surface before it reaches the screens.
TEST_F(WidgetLookTest, HoverGoesThroughTheStylusMappingOfTheUpsideDownDisplay) {
    CountingScreen* s = Push();
    Widget* b = s->AddWidget(new TextButton(t.game, 5, 255, 255, 255, kTextPlay, 60, 20, 100));
    ASSERT_NE(t.game->options, nullptr);
    for (bool upsideDown : {false, true}) {
        SCOPED_TRACE(upsideDown ? "upside down" : "upright");
        t.game->options->upsideDown = upsideDown ? 1 : 0;
        ::Point seen = upsideDown ? ::Point{319 - 60, 239 - 30} : ::Point{60, 30};
        t.game->Hover(seen);
        EXPECT_EQ(b->CurrentLook(s), Widget::kLookLit);
        t.game->HoverEnd();
        EXPECT_EQ(b->CurrentLook(s), Widget::kLookPlain);
    }
    EXPECT_TRUE(s->ids.empty());
}

}  // namespace
