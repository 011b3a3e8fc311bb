// No label over another: the shipped levels drawn in the places where texts
// used to meet (a stroke's labels on the gap label, the tower's height on its
// target, the briefings under the material box, every zoom, the hints under
// the top bar's buttons, every refusal of a stroke) in all seven languages,
// with every text box, darkened rectangle and the material box recorded as
// they are drawn (graphics/TextBoxes.h) and the top bar's buttons taken from
// the in-game screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Ticks.h"
#include "files/Options.h"
#include "files/TextIds.h"
#include "files/TextTable.h"
#include "game/Game.h"
#include "graphics/TextBoxes.h"
#include "screens/ingame/BridgeScreen.h"
#include "screens/ingame/InGameScreen.h"
#include "screens/ingame/TowerScreen.h"
#include "sim/Structure.h"
#include "tests/WorldTestGame.h"
#include "ui/HintLabel.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "world/Map.h"
#include "world/World.h"

namespace {
const int32_t kLanguages[] = {0, 1, 2, 4, 5, 6, 7};
const char* const kPacks[] = {"Bridges.exp", "Towers.exp", "Suspension.exp"};
const int32_t kLevels = 20;

struct Drawn {
    enum Kind { kText, kBacking, kPanel, kBox } kind;
    int32_t x, y, w, h;
    std::string text;   // the characters drawn, a box's name, or a button's caption
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << "\"" << d.text << "\" at " << d.x << "," << d.y << " " << d.w << "x" << d.h;
}

bool Meet(const Drawn& a, const Drawn& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const Drawn& outer, const Drawn& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

Drawn Overlap(const Drawn& a, const Drawn& b) {
    int32_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    return {Drawn::kBacking, left, top, std::min(a.x + a.w, b.x + b.w) - left, std::min(a.y + a.h, b.y + b.h) - top, ""};
}

class Recorder : public TextBoxRecorder {
public:
    void Text(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, int32_t count) override {
        items.push_back({Drawn::kText, x, y, width, height, std::string(text, (size_t)count)});
    }
    void Cover(int32_t x, int32_t y, int32_t width, int32_t height, bool panel) override {
        items.push_back({panel ? Drawn::kPanel : Drawn::kBacking, x, y, width, height, ""});
    }
    void Box(int32_t x, int32_t y, int32_t width, int32_t height, const char* name) override {
        items.push_back({Drawn::kBox, x, y, width, height, name});
    }
    std::vector<Drawn> items;
};

// What hides or is hidden on one frame, the items in drawing order (the
// buttons where the screen drew them). Two texts may meet only where a
// darkened rectangle drawn between them backs the later one. A box or button
// hides what was drawn under it before; a text drawn over one must be its
// own (the first text after a box, a button's caption inside it) or lie on
// a panel drawn over it since: a label's own backing does not make covering
// a control right.
std::vector<std::string> Faults(const std::vector<Drawn>& drawn) {
    std::vector<std::string> faults;
    auto say = [&](const Drawn& a, const char* how, const Drawn& b) {
        std::ostringstream line;
        line << a << how << b;
        faults.push_back(line.str());
    };
    // Whether a darkened rectangle drawn between from and to (of the kind
    // asked) holds all of where a and b meet.
    auto backed = [&](size_t from, size_t to, const Drawn& a, const Drawn& b, bool panelsOnly) {
        for (size_t k = from + 1; k < to; k++) {
            const Drawn& c = drawn[k];
            if ((c.kind == Drawn::kPanel || (!panelsOnly && c.kind == Drawn::kBacking)) && Contains(c, Overlap(a, b)))
                return true;
        }
        return false;
    };
    for (size_t i = 0; i < drawn.size(); i++) {
        const Drawn& a = drawn[i];
        if (a.kind != Drawn::kText) continue;
        for (size_t j = i + 1; j < drawn.size(); j++) {
            const Drawn& b = drawn[j];
            if (!Meet(a, b)) continue;
            if (b.kind == Drawn::kBox && !backed(i, j, a, b, true)) say(a, " hidden by ", b);
            if (b.kind == Drawn::kText && !backed(i, j, a, b, false)) say(b, " over ", a);
        }
        for (size_t k = 0; k < i; k++) {
            const Drawn& box = drawn[k];
            if (box.kind != Drawn::kBox || !Meet(a, box)) continue;
            bool first = true;
            for (size_t n = k + 1; n < i && first; n++) first = drawn[n].kind != Drawn::kText;
            const bool caption = Contains(box, a) && a.text == box.text;
            if (!first && !caption && !backed(k, i, a, box, true)) say(a, " over ", box);
        }
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

class LabelOverlapTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.StartWithBuiltData();
        ASSERT_NE(t.game->fonts[3], nullptr);
        // The manager loads the button art on its first push, as the intro
        // screen makes it do in the game.
        Screen* first = new Screen(t.game);
        t.game->screens->Push(first);
        first->Close();
    }
    void TearDown() override { SetTextBoxRecorder(nullptr); }

    // The level in the language, its briefing open.
    World* Start(const char* pack, int32_t level, int32_t language) {
        t.game->options->language = language;
        t.game->texts->LoadLanguage(language);
        GameMode mode = kModeTrain;
        ModeOfPack(pack, &mode);
        World* w = t.Start(mode, pack);
        if (w && level > 0) w->GoToLevel(level);
        return w;
    }
    World* world() const { return t.game->world; }
    InGameScreen* screen() const { return static_cast<InGameScreen*>(world()->screen); }
    void CloseBriefing() {
        for (int32_t page = 0; page < 20 && !screen()->PressWidget(InGameScreen::kStartPlaying); page++)
            screen()->PressWidget(InGameScreen::kNextBriefingPage);
    }
    Point At(Vec2 world) const {
        Vec2 s = this->world()->WorldToScreen(world);
        return Point{s.x, s.y};
    }
    Point Joint(int32_t j) const { return At(world()->structure->joints[j].homePos); }

    // The top bar's buttons as the screen holds them now, named by their
    // caption; the material box is recorded when it is drawn.
    std::vector<Drawn> Buttons() const {
        std::vector<Drawn> out;
        const WidgetList& list = screen()->widgets;
        for (int32_t i = 0; i < list.count; i++) {
            const Widget& w = *list.items[i];
            const int32_t id = w.id;
            bool textButton = id == 1 || id == 2;
            if (textButton || id == 3 || (id >= InGameScreen::kBuildTool && id <= InGameScreen::kZoomOut) ||
                id == InGameScreen::kUndo) {
                out.push_back({Drawn::kBox, w.x, w.y, w.width, w.height,
                               textButton ? static_cast<const TextButton&>(w).text : ""});
            }
        }
        return out;
    }
    // One frame of the World recorded, the buttons put in where the screen
    // drew the test button's caption (they are drawn together); what hides
    // what on it.
    std::vector<std::string> Frame() {
        Recorder recorder;
        SetTextBoxRecorder(&recorder);
        world()->Draw();
        SetTextBoxRecorder(nullptr);
        drawn = recorder.items;
        const std::vector<Drawn> buttons = Buttons();
        size_t at = drawn.size();
        for (const Drawn& button : buttons) {
            for (size_t i = 0; i < drawn.size() && !button.text.empty(); i++) {
                if (drawn[i].kind == Drawn::kText && drawn[i].text == button.text && Contains(button, drawn[i])) at = i;
            }
        }
        EXPECT_LT(at, drawn.size()) << "no test button drawn";
        drawn.insert(drawn.begin() + (std::ptrdiff_t)std::min(at, drawn.size()), buttons.begin(), buttons.end());
        return Faults(drawn);
    }
    // Every text of the last frame, one after the other with a space between.
    std::string TextsDrawn() const {
        std::string all;
        for (const Drawn& d : drawn)
            if (d.kind == Drawn::kText) all += d.text + " ";
        return all;
    }
    bool BoxDrawn(const char* name) const {
        for (const Drawn& d : drawn)
            if (d.kind == Drawn::kBox && d.text == name) return true;
        return false;
    }

    WorldTestGame t;
    std::vector<Drawn> drawn;
};
}  // namespace

// The checker itself on a few hand-made frames.
TEST(LabelOverlapCheck, FindsTextsThatMeetUnbackedOrMeetABox) {
    const Drawn gap = {Drawn::kText, 140, 128, 40, 10, "Gap: 32m"};
    const Drawn percent = {Drawn::kText, 150, 128, 20, 10, "71%"};
    const Drawn panel = {Drawn::kPanel, 100, 100, 120, 60, ""};
    const Drawn backing = {Drawn::kBacking, 148, 127, 24, 12, ""};
    const Drawn box = {Drawn::kBox, 160, 120, 32, 32, "material box"};
    const Drawn count = {Drawn::kText, 170, 130, 8, 10, "5"};
    const Drawn test = {Drawn::kBox, 60, 2, 80, 22, "Test"};
    const Drawn caption = {Drawn::kText, 80, 8, 30, 12, "Test"};
    const Drawn hint = {Drawn::kText, 50, 18, 40, 10, "Zoom out"};
    const Drawn hintBacking = {Drawn::kBacking, 49, 17, 42, 12, ""};
    const Drawn briefing = {Drawn::kPanel, 20, 20, 280, 180, ""};
    const Drawn title = {Drawn::kText, 70, 22, 40, 10, "Level 1"};
    struct Case {
        const char* name;
        std::vector<Drawn> drawn;
        size_t faults;
    };
    const Case cases[] = {
        {"two texts meeting", {gap, percent}, 1},
        {"a panel between them", {gap, panel, percent}, 0},
        {"the later one's own backing", {gap, backing, percent}, 0},
        {"a panel before both", {panel, gap, percent}, 1},
        {"a box's own count", {box, count}, 0},
        {"a box drawn over a text", {gap, box}, 1},
        {"a text drawn over a box", {box, count, percent}, 1},
        {"a button's caption", {test, caption}, 0},
        {"a hint on the button, on its own backing", {test, caption, hintBacking, hint}, 1},
        {"a briefing panel over the button, a text on it", {test, caption, briefing, title}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Faults(c.drawn).size(), c.faults) << Joined(Faults(c.drawn));
    }
}

// Held strokes on the first bridge, each refused for its own reason (or not
// at all), with their labels where the gap label stands: the reason is drawn
// and nothing covers anything, in every language.
TEST_F(LabelOverlapTest, EveryRefusedStrokeSaysWhyClearOfTheGapLabel) {
    struct Case {
        const char* name;
        int32_t text;   // the text expected beside the stroke; 0: a percentage only
        void (*prepare)(World* w);   // readies the level before the stroke
        Vec2 from, to;  // the stroke's start and held point, pixels at zoom 0 from the left bank's joint
        bool fromOpenGround;
    };
    auto none = [](World*) {};
    auto deckPiece = [](World* w) {
        // A 10 m deck piece from the left bank.
        Structure* s = w->structure;
        Vec2 p = {s->joints[0].homePos.x + (20 << 9), s->joints[0].homePos.y};
        ASSERT_TRUE(s->AddBeam(0, s->AddJoint(p), w->material));
    };
    auto usedUp = [](World* w) { w->map->beamLimits[w->material] = 0; };
    // The gap label stands centred 32 pixels right of the left bank, 16 up.
    const Case cases[] = {
        {"a percentage on the gap label", 0, none, {0, 0}, {32, 0}, false},
        {"too long, on the gap label", kTextTooLong, none, {0, 0}, {42, 0}, false},
        {"away from a joint, the reason on the gap label", kTextRefuseStartOffJoint, none, {32, -34}, {32, -34}, true},
        {"ending on a beam", kTextRefuseEndOnBeam, deckPiece, {0, 0}, {10, 0}, false},
        {"passing over a joint", kTextRefuseOverJoint, deckPiece, {0, 0}, {36, 0}, false},
        {"none of the material left", kTextRefuseNoneLeft, usedUp, {0, 0}, {32, 0}, false},
    };
    for (int32_t language : kLanguages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "language " << language << ", " << c.name);
            ASSERT_NE(Start("Bridges.exp", 0, language), nullptr);
            CloseBriefing();
            c.prepare(world());
            const Vec2 bank = world()->structure->joints[0].homePos;
            Point from = At(Vec2{bank.x + (c.from.x << 9), bank.y + (c.from.y << 9)});
            Point to = At(Vec2{bank.x + (c.to.x << 9), bank.y + (c.to.y << 9)});
            t.game->StylusDown(from);
            t.game->StylusMove(to);
            EXPECT_EQ(world()->selectedJoint, c.fromOpenGround || c.text == kTextRefuseNoneLeft ? -1 : 0);
            std::vector<std::string> faults = Frame();
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            if (c.text != 0) {
                EXPECT_NE(TextsDrawn().find(t.game->Text(c.text)), std::string::npos) << TextsDrawn();
            }
            char gap[1024];
            Vec2 at;
            ASSERT_TRUE(world()->GapLabel(gap, &at));
            EXPECT_NE(TextsDrawn().find(gap), std::string::npos) << TextsDrawn();
            t.game->StylusUp(to);
        }
    }

    // During a test run a stroke on the scene, in the middle and low down
    // over the run strip, says why, clear of the strip.
    for (int32_t language : kLanguages) {
        for (Point stylus : {Point{160, 120}, Point{160, 205}}) {
            SCOPED_TRACE(testing::Message() << "language " << language << ", testing at y " << stylus.y);
            ASSERT_NE(Start("Bridges.exp", 0, language), nullptr);
            CloseBriefing();
            ASSERT_TRUE(screen()->PressWidget(1));   // Test
            ASSERT_TRUE(world()->IsSimulating());
            t.game->StylusDown(stylus);
            std::vector<std::string> faults = Frame();
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            EXPECT_NE(TextsDrawn().find(t.game->Text(kTextRefuseTesting)), std::string::npos) << TextsDrawn();
            t.game->StylusUp(stylus);
        }
    }
}

// The tower's height label and the target label, the tower's top from 8 m
// under the target to 8 m over it, at every zoom, and with the tower's top
// under the top bar.
TEST_F(LabelOverlapTest, TheTowersHeightAndTargetLabelsKeepApart) {
    ASSERT_NE(Start("Towers.exp", 0, 0), nullptr);
    CloseBriefing();
    TowerScreen* tower = static_cast<TowerScreen*>(screen());
    int32_t top = 0;
    world()->structure->Bounds(nullptr, &top, nullptr, nullptr);
    for (int32_t zoom : {-1, 0, 1}) {
        for (bool underTheBar : {false, true}) {
            for (int32_t metres = -8; metres <= 8; metres++) {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", target " << metres << " m over the top"
                                                << (underTheBar ? ", the top under the bar" : ""));
                while (world()->zoom > zoom) world()->ZoomIn();
                while (world()->zoom < zoom) world()->ZoomOut();
                world()->CentreView();
                if (underTheBar) world()->camera.y += world()->WorldToScreen(Vec2{0, top}).y - 8;
                world()->map->targetLevel = top - metres * 1024;
                tower->markerTop = top;
                std::vector<std::string> faults = Frame();
                EXPECT_TRUE(faults.empty()) << Joined(faults);
                const std::string texts = TextsDrawn();
                EXPECT_NE(texts.find(tower->targetText), std::string::npos) << texts;
            }
        }
    }
}

// Every page of every briefing in every language: the material box waits
// until the briefing closes.
TEST_F(LabelOverlapTest, NoBriefingRunsUnderTheMaterialBox) {
    for (int32_t language : kLanguages) {
        for (const char* pack : kPacks) {
            ASSERT_NE(Start(pack, 0, language), nullptr);
            for (int32_t level = 0; level < kLevels; level++) {
                SCOPED_TRACE(testing::Message() << "language " << language << ", " << pack << " level " << level);
                if (level > 0) world()->GoToLevel(level);
                int32_t pages = 0;
                for (bool more = true; more && pages < 20; pages++) {
                    std::vector<std::string> faults = Frame();
                    ASSERT_TRUE(faults.empty()) << "page " << pages << "\n" << Joined(faults);
                    EXPECT_FALSE(BoxDrawn("material box"));
                    more = screen()->PressWidget(InGameScreen::kNextBriefingPage);
                }
                EXPECT_LT(pages, 20);
                // Closed, the box is back.
                CloseBriefing();
                Frame();
                EXPECT_TRUE(BoxDrawn("material box"));
            }
        }
    }
}

// The first level of each pack after its briefing at each zoom: the labels
// of the scene keep apart and clear of the top bar (the tower's scale
// included), and the material box stands out of the view around it, which is
// black when zoomed out.
TEST_F(LabelOverlapTest, EveryZoomKeepsTheLabelsApartAndTheMaterialBoxFramed) {
    for (const char* pack : kPacks) {
        for (int32_t zoom : {-1, 0, 1}) {
            SCOPED_TRACE(testing::Message() << pack << " at zoom " << zoom);
            ASSERT_NE(Start(pack, 0, 0), nullptr);
            CloseBriefing();
            if (zoom < 0) world()->ZoomIn();
            if (zoom > 0) world()->ZoomOut();
            std::vector<std::string> faults = Frame();
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            EXPECT_TRUE(BoxDrawn("material box"));
            // The box's left edge against the pixel beside it, the full height.
            int32_t differs = 0;
            for (int32_t y = 34; y < 66; y++) differs += t.Pixel(275, y) != t.Pixel(273, y);
            EXPECT_EQ(differs, 32);
        }
    }
}

// The hint of each button of the top bar in each language, and the material
// box's first-time hint: clear of every button and of the material box.
TEST_F(LabelOverlapTest, NoHintCoversAButtonOrTheMaterialBox) {
    for (int32_t language : kLanguages) {
        for (int32_t id : {InGameScreen::kBuildTool, InGameScreen::kDeleteTool, InGameScreen::kMoveTool,
                           InGameScreen::kUndo, InGameScreen::kZoomIn, InGameScreen::kZoomOut}) {
            SCOPED_TRACE(testing::Message() << "language " << language << ", button " << id);
            ASSERT_NE(Start("Bridges.exp", 0, language), nullptr);
            CloseBriefing();
            // Something to undo.
            Point bank = Joint(0);
            t.game->StylusDown(bank);
            t.game->StylusMove(Point{bank.x + 20, bank.y});
            t.game->StylusUp(Point{bank.x + 20, bank.y});
            ASSERT_TRUE(screen()->PressWidget(id));
            ASSERT_GT(t.game->screens->Hint()->expiry, Ticks());
            std::vector<std::string> faults = Frame();
            EXPECT_TRUE(faults.empty()) << Joined(faults);
            EXPECT_NE(TextsDrawn().find(t.game->screens->Hint()->text), std::string::npos);
        }

        // The first bridge level with a choice of materials, as if in a new session.
        SCOPED_TRACE(testing::Message() << "language " << language << ", the material box's hint");
        ASSERT_NE(Start("Bridges.exp", 0, language), nullptr);
        t.game->screens->Hint()->firstTimeCount = 0;
        int32_t level = 0;
        for (; level < kLevels; level++) {
            world()->GoToLevel(level);
            const int32_t* limits = world()->map->beamLimits;
            if ((limits[0] > 0) + (limits[1] > 0) + (limits[2] > 0) >= 2) break;
        }
        ASSERT_LT(level, kLevels);
        CloseBriefing();
        std::vector<std::string> faults = Frame();
        EXPECT_TRUE(faults.empty()) << Joined(faults);
        EXPECT_NE(TextsDrawn().find(t.game->Text(kTextMaterialBoxHint)), std::string::npos) << TextsDrawn();
    }
}
