// The in-game display over a real Game and World with the game's own art,
// fonts and texts: the bars in building and testing, tools, hints, material
// box, briefing pages, the bridge screen's result panel and menu, and the
// tower screen's judgement, progress box, height scale and marker.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Ticks.h"
#include "files/TextIds.h"
#include "files/TextTable.h"
#include "game/Game.h"
#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "platform/Clock.h"
#include "platform/Screenshot.h"
#include "screens/ingame/BridgeScreen.h"
#include "screens/ingame/InGameScreen.h"
#include "screens/ingame/MessageBox.h"
#include "screens/ingame/TowerScreen.h"
#include "sim/Structure.h"
#include "tests/CapturedLog.h"
#include "tests/WorldTestGame.h"
#include "ui/HintLabel.h"
#include "ui/ImageWidget.h"
#include "ui/NumberLabel.h"
#include "ui/Panel.h"
#include "ui/ScreenManager.h"
#include "ui/TextButton.h"
#include "ui/TextLabel.h"
#include "files/Options.h"
#include "screens/ingame/WrappedLines.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/RunExplanation.h"
#include "world/RunWatch.h"
#include "world/Train.h"
#include "world/TestRun.h"
#include "world/World.h"

namespace {
const char* kBridges = "Bridges.exp";
const char* kTowers = "Towers.exp";
const int32_t kApplause = 4;

// A line feed between every two words: one line each, so the briefing box
// (7 lines of the large font) pages after every seventh.
std::string Lines(int32_t n) {
    std::string text;
    for (int32_t i = 0; i < n; i++) text += (i ? "\nline " : "line ") + std::to_string(i);
    return text;
}

struct Rect {
    int32_t id, x, y, width, height;
    bool operator==(const Rect& o) const {
        return id == o.id && x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "{" << r.id << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height << "}";
}

class InGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's HUD art, fonts and texts come from the built archive.
        std::filesystem::copy_file(BEAMSET_BINARY_DIR "/data/Wad.dat", t.dir.Path("Wad.dat"));
        t.game->SetBaseDirectory(t.dir.Path().c_str());
        t.game->Init();
        ASSERT_NE(t.game->fonts[0], nullptr);
        // The manager loads the button art on its first push, as the intro
        // screen makes it do in the game.
        Screen* first = new Screen(t.game);
        t.game->screens->Push(first);
        first->Close();
    }

    // A pack of levels with the sample level's layout and the given briefing text.
    World* Start(GameMode mode, const std::string& description = "Cross the river", int32_t levels = 2) {
        PackBuilder pack = SamplePack(levels);
        for (PackLevel& level : pack.levels) level.description = description;
        const char* packName = mode == kModeTower ? kTowers : kBridges;
        t.WritePack(packName, pack);
        return t.Start(mode, packName);
    }

    World* world() const { return t.game->world; }
    InGameScreen* screen() const { return static_cast<InGameScreen*>(world()->screen); }
    BridgeScreen* bridge() const { return static_cast<BridgeScreen*>(world()->screen); }
    TowerScreen* tower() const { return static_cast<TowerScreen*>(world()->screen); }
    Structure* structure() const { return world()->structure; }
    LevelState* level() const { return t.game->levelState; }

    Widget* Find(int32_t id) const {
        WidgetList& list = screen()->widgets;
        for (int32_t i = 0; i < list.count; i++)
            if (list.items[i]->id == id) return list.items[i];
        return nullptr;
    }
    template <class Kind>
    Kind* FindAs(int32_t id) const {
        return static_cast<Kind*>(Find(id));
    }
    std::vector<Rect> Rects() const {
        std::vector<Rect> out;
        WidgetList& list = screen()->widgets;
        for (int32_t i = 0; i < list.count; i++) {
            const Widget& w = *list.items[i];
            out.push_back({w.id, w.x, w.y, w.width, w.height});
        }
        return out;
    }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> out;
        for (const Rect& r : Rects()) out.push_back(r.id);
        return out;
    }
    // The text id of the text label at index in the widget list.
    int32_t TextAt(int32_t index) const { return static_cast<TextLabel*>(screen()->widgets.items[index])->textId; }
    std::vector<int32_t> TextsFrom(int32_t index) const {
        std::vector<int32_t> out;
        for (int32_t i = index; i < screen()->widgets.count; i++) out.push_back(TextAt(i));
        return out;
    }

    // Down and up through the Game, as the shell sends a tap.
    void Tap(int32_t x, int32_t y) {
        t.game->StylusDown(Point{x, y});
        t.game->StylusUp(Point{x, y});
    }
    void TapWidget(int32_t id) {
        Widget* w = Find(id);
        ASSERT_NE(w, nullptr) << "no widget " << id;
        Tap(w->x + w->width / 2, w->y + w->height / 2);
    }
    // One frame of the in-game screen: the World's drawing updates it, then draws it.
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; i++) world()->Draw();
    }

    // The train put past the far bank, or derailed, and the run judges it.
    void TrainCrosses() {
        int32_t beyond = structure()->joints[1].homePos.x + 40 * 1024;
        for (Car& car : world()->train->cars) car.rear.x = beyond;
        world()->run->Decide();
    }
    void TrainFails() {
        world()->train->cars[3].middleOff = 1;
        world()->run->Decide();
    }

    int32_t CountPixels(int32_t x0, int32_t y0, int32_t w, int32_t h, uint16_t colour) const {
        int32_t n = 0;
        for (int32_t y = y0; y < y0 + h; y++)
            for (int32_t x = x0; x < x0 + w; x++) n += t.Pixel(x, y) == colour;
        return n;
    }
    bool HintShows(int32_t textId) const {
        HintLabel* hint = t.game->screens->Hint();
        return hint->expiry > Ticks() && hint->text == t.game->Text(textId);
    }
    // For looking at by hand: BEAMSET_INGAME_SHOTS names a directory.
    void Shot(const char* name) {
        const char* dir = std::getenv("BEAMSET_INGAME_SHOTS");
        if (dir) WritePng((std::string(dir) + "/" + name + ".png").c_str(), t.pixels.data(), 320, 240, 640);
    }

    WorldTestGame t;
};

using InGameScreenTest = InGameTest;
using BridgeScreenTest = InGameTest;
using TowerScreenTest = InGameTest;

// ---- The bars, tools, hints, material box and briefing

TEST_F(InGameScreenTest, EachModeGetsItsScreenWithTheHudArt) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    BridgeScreen* b = bridge();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->world, world());
    EXPECT_FALSE(b->levelInfoArt->IsEmpty());
    EXPECT_FALSE(b->hudIcons->IsEmpty());
    EXPECT_EQ(b->briefingShown, 1);

    ASSERT_NE(Start(kModeTower), nullptr);
    ASSERT_NE(world()->screen, nullptr);
    EXPECT_EQ(tower()->world, world());
    EXPECT_EQ(tower()->briefingShown, 1);
}

TEST_F(InGameScreenTest, TopBarWhileBuildingAndWhileTesting) {
    for (GameMode mode : {kModeTrain, kModeTower}) {
        SCOPED_TRACE(mode);
        ASSERT_NE(Start(mode), nullptr);
        TapWidget(InGameScreen::kStartPlaying);
        // Building: material box, three tools (build lit), the test button
        // centred on x 100, menu and zooms; no undo without history.
        const std::vector<Rect> building = {
            {1007, 275, 34, 32, 32}, {1002, 180, 2, 30, 30}, {1003, 212, 2, 30, 30}, {1004, 244, 2, 30, 30},
            {1, 60, 2, 80, 22},      {3, 2, 2, 16, 16},      {1005, 20, 2, 16, 16},  {1006, 38, 2, 16, 16},
        };
        EXPECT_EQ(Rects(), building);
        EXPECT_STREQ(FindAs<TextButton>(1)->text, t.game->Text(kTextStartTest));
        struct Region {
            int32_t id, sourceX, sourceY;
        };
        for (const Region& r : {Region{1002, 0, 46}, Region{1003, 30, 16}, Region{1004, 60, 16}, Region{3, 80, 0},
                                Region{1005, 48, 0}, Region{1006, 64, 0}}) {
            ImageWidget* image = FindAs<ImageWidget>(r.id);
            EXPECT_EQ(image->bitmap, screen()->hudIcons) << r.id;
            EXPECT_EQ(image->sourceX, r.sourceX) << r.id;
            EXPECT_EQ(image->sourceY, r.sourceY) << r.id;
        }

        // Testing: the tool bar and material box go; the button sends 2.
        Tap(100, 12);
        ASSERT_TRUE(world()->IsSimulating());
        const std::vector<Rect> testing = {
            {2, 60, 2, 80, 22}, {3, 2, 2, 16, 16}, {1005, 20, 2, 16, 16}, {1006, 38, 2, 16, 16},
        };
        EXPECT_EQ(Rects(), testing);
        EXPECT_STREQ(FindAs<TextButton>(2)->text, t.game->Text(kTextStopTest));
        // The material box is not drawn either: the view shows through.
        t.Clear();
        screen()->Draw();
        EXPECT_EQ(CountPixels(275, 34, 32, 32, 0x1234), 32 * 32);

        Tap(100, 12);
        EXPECT_FALSE(world()->IsSimulating());
        EXPECT_EQ(Rects(), building);
    }
}

TEST_F(InGameScreenTest, ToolAndZoomButtonsActAndShowTheirHintBelowClearOfTheBar) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    struct Case {
        int32_t id;
        int32_t tool;   // -1: not a tool button
        int32_t zoom;
        int32_t hint;
    };
    // The current tool chosen again still hints and stays lit; zooming past
    // a limit changes nothing but hints all the same.
    const Case cases[] = {
        {1003, 2, 0, kTextHintDelete}, {1004, 1, 0, kTextHintMove},    {1004, 1, 0, kTextHintMove},
        {1002, 0, 0, kTextHintBuild},  {1005, -1, -1, kTextHintZoomIn}, {1005, -1, -1, kTextHintZoomIn},
        {1006, -1, 0, kTextHintZoomOut}, {1006, -1, 1, kTextHintZoomOut}, {1006, -1, 1, kTextHintZoomOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " zoom " << c.zoom);
        Widget* button = Find(c.id);
        ASSERT_NE(button, nullptr);
        int32_t x = button->x, y = button->y, height = button->height;
        PlatformSleep(1000);   // the previous hint has expired
        TapWidget(c.id);
        EXPECT_EQ(world()->zoom, c.zoom);
        if (c.tool >= 0) {
            EXPECT_EQ(world()->tool, c.tool);
        }
        EXPECT_TRUE(HintShows(c.hint));
        // Under the button; moved left only as far as it takes to keep
        // clear of the other buttons and the material box.
        HintLabel* hint = t.game->screens->Hint();
        auto meets = [&](int32_t left) {
            for (const Rect& r : Rects()) {
                if (left < r.x + r.width && r.x < left + hint->BoxWidth() && hint->y < r.y + r.height &&
                    r.y < hint->y + hint->BoxHeight())
                    return true;
            }
            return false;
        };
        EXPECT_EQ(hint->y, y + height);
        EXPECT_FALSE(meets(hint->x));
        EXPECT_LE(hint->x, x);
        if (!meets(x)) {
            EXPECT_EQ(hint->x, x);
        }
        // Exactly the current tool is lit.
        for (int32_t id : {1002, 1003, 1004}) {
            int32_t tool = id == 1002 ? 0 : (id == 1003 ? 2 : 1);
            EXPECT_EQ(FindAs<ImageWidget>(id)->sourceY, tool == world()->tool ? 46 : 16) << id;
        }
    }
    // The hint lasts one second.
    PlatformSleep(999);
    EXPECT_TRUE(HintShows(kTextHintZoomOut));
    PlatformSleep(1);
    EXPECT_FALSE(HintShows(kTextHintZoomOut));
}

TEST_F(InGameScreenTest, UndoButtonOnlyWithHistory) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    EXPECT_EQ(Find(1008), nullptr);
    // Where the undo button would be, the point goes on to the World.
    EXPECT_FALSE(screen()->StylusDown(276 + 15, 2 + 15));

    // A beam built through the World refreshes the screen: the undo button.
    Vec2 from = world()->WorldToScreen(structure()->joints[0].homePos);
    Vec2 to = {from.x + 20, from.y};
    t.game->StylusDown(Point{from.x, from.y});
    t.game->StylusMove(Point{to.x, to.y});
    t.game->StylusUp(Point{to.x, to.y});
    ASSERT_EQ(structure()->beamCount, 1u);
    ASSERT_NE(Find(1008), nullptr);
    EXPECT_EQ((Rect{1008, Find(1008)->x, Find(1008)->y, Find(1008)->width, Find(1008)->height}),
              (Rect{1008, 276, 2, 30, 30}));
    EXPECT_EQ(FindAs<ImageWidget>(1008)->sourceX, 90);
    EXPECT_EQ(FindAs<ImageWidget>(1008)->sourceY, 16);

    TapWidget(1008);
    EXPECT_EQ(structure()->beamCount, 0u);
    EXPECT_TRUE(HintShows(kTextHintUndo));
    EXPECT_EQ(Find(1008), nullptr);
}

TEST_F(InGameScreenTest, MaterialBoxCyclesAndWarnsWhenNoBeamIsLeft) {
    // The sample level allows 20, 5 and 0 beams of the three materials.
    ASSERT_NE(Start(kModeTrain), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    // Closing the briefing may show the box's first-time hint; a tap on the box shows none.
    const uint32_t hintExpiry = t.game->screens->Hint()->expiry;
    const uint16_t white = t.game->surface->namedColours[kWhite];
    const uint16_t warning = t.Colour(255, 64, 64);
    struct Case {
        int32_t material;
        bool warns;
    };
    const Case cases[] = {{1, false}, {2, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        TapWidget(1007);
        EXPECT_EQ(world()->material, c.material);
        t.Clear();
        screen()->Draw();
        // The count is centred on x 291 under the 20-pixel-high icon.
        int32_t warned = CountPixels(276, 54, 30, 16, warning);
        int32_t plain = CountPixels(276, 54, 30, 16, white);
        EXPECT_EQ(warned > 0, c.warns);
        EXPECT_EQ(plain > 0, !c.warns);
    }
    // A tap sends nothing more: no hint.
    EXPECT_EQ(t.game->screens->Hint()->expiry, hintExpiry);

    // The count is the allowance less the beams built: 5 of material 1 built leave 0.
    world()->material = 1;
    for (int32_t i = 0; i < 5; i++) structure()->beams[structure()->beamCount++] = Beam{0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    t.Clear();
    screen()->Draw();
    EXPECT_GT(CountPixels(276, 54, 30, 16, warning), 0);
    Shot("material-box-warning");
}

TEST_F(InGameScreenTest, ShortBriefingStartsAtOnceLongOnePagesOn) {
    struct Case {
        GameMode mode;
        int32_t lines;
        int32_t pages;   // next-page labels before the start label
        const char* title;
    };
    const Case cases[] = {{kModeTrain, 1, 0, "Level 1"}, {kModeTrain, 7, 0, "Level 1"}, {kModeTrain, 8, 1, "Level 1"},
                          {kModeTrain, 15, 2, "Level 1"}, {kModeTower, 10, 1, "Tower 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, mode " << c.mode);
        ASSERT_NE(Start(c.mode, Lines(c.lines)), nullptr);
        for (int32_t page = 0; page <= c.pages; page++) {
            EXPECT_EQ(screen()->briefingPage, page);
            // Top bar first, then panel, title, the box as a child, and the label.
            std::vector<Rect> rects = Rects();
            ASSERT_GE(rects.size(), 3u);
            Rect panel = rects[rects.size() - 3];
            EXPECT_EQ(panel, (Rect{0, 20, 26, 280, 180}));
            EXPECT_TRUE(static_cast<Panel*>(screen()->widgets.items[rects.size() - 3])->framed);
            TextLabel* title = static_cast<TextLabel*>(screen()->widgets.items[rects.size() - 2]);
            EXPECT_STREQ(title->text, c.title);
            EXPECT_EQ(title->text, screen()->title);
            EXPECT_EQ(title->x, 160 - (title->width >> 1));
            EXPECT_EQ(title->y, 36 - (title->height >> 1));
            ASSERT_EQ(screen()->children.count, 1);
            MessageBox* box = static_cast<MessageBox*>(screen()->children.items[0]);
            EXPECT_EQ(box->originX, 24);
            EXPECT_EQ(box->originY, 50);
            EXPECT_EQ(box->height, 132);
            EXPECT_EQ(box->lineCount, page < c.pages ? 7 : c.lines - 7 * c.pages);

            bool last = page == c.pages;
            int32_t id = last ? InGameScreen::kStartPlaying : InGameScreen::kNextBriefingPage;
            TextLabel* label = static_cast<TextLabel*>(screen()->widgets.items[rects.size() - 1]);
            EXPECT_EQ(label->id, id);
            EXPECT_EQ(label->textId, last ? kTextResume : kTextNextPage);
            EXPECT_EQ(label->x + label->width, 296);
            EXPECT_EQ(label->y, 186);
            TapWidget(id);
        }
        // Started: the briefing and its box are gone.
        EXPECT_EQ(screen()->children.count, 0);
        EXPECT_EQ(Find(InGameScreen::kStartPlaying), nullptr);
        EXPECT_EQ(Find(0), nullptr);
    }
}

TEST_F(InGameScreenTest, BriefingTitleNumbersTheLevelInItsPack) {
    ASSERT_NE(Start(kModeTrain, "Cross", 3), nullptr);
    world()->GoToLevel(2);
    EXPECT_STREQ(screen()->title, "Level 3");
    EXPECT_EQ(screen()->briefingPage, 0);
    t.Clear();
    Frames(1);
    Shot("bridge-briefing");
}

TEST_F(InGameScreenTest, BriefingShowsItsTextInTheLanguageOrElseTheLevelsOwn) {
    // The game's own language files: each holds the briefings of the shipped
    // packs (1000 and 1100 among them); none holds 1298.
    const int32_t kFrench = 1, kGerman = 6;
    struct Case {
        const char* what;
        GameMode mode;
        int32_t version;
        int32_t briefing;      // written by version 104 only
        const char* literal;
        int32_t language;
        int32_t shownId;       // the text shown, 0 for the pack's literal text
        int32_t loggedLines;   // per level start
    };
    const Case cases[] = {
        {"literal text only", kModeTrain, 102, 0, "Cross the river", kFrench, 0, 0},
        {"a reserved value is no id", kModeTrain, 103, 1000, "Cross the river", kFrench, 0, 0},
        {"id in French", kModeTrain, 104, 1000, "Cross the river", kFrench, 1000, 0},
        {"id in German", kModeTower, 104, 1100, "", kGerman, 1100, 0},
        {"missing id: the literal text", kModeTrain, 104, 1298, "Cross the river", kFrench, 0, 1},
        {"missing id, no literal: empty", kModeTower, 104, 1298, "", kGerman, 0, 1},
    };
    static std::string logged;   // outlives the Game, whose teardown may still log
    delete t.game->log;
    t.game->log = new Log(new CapturedLog(&logged));
    t.game->log->Open("ZEBLog.txt");
    auto missLines = [] {
        size_t n = 0;
        for (size_t at = logged.find("InGameScreen::BriefingText"); at != std::string::npos;
             at = logged.find("InGameScreen::BriefingText", at + 1))
            n++;
        return (int32_t)n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        t.game->texts->LoadLanguage(c.language);
        PackBuilder pack = SamplePack(2);
        pack.version = c.version;
        for (PackLevel& level : pack.levels) {
            level.description = c.literal;
            level.briefing = c.briefing;
        }
        const char* packName = c.mode == kModeTower ? kTowers : kBridges;
        t.WritePack(packName, pack);
        ASSERT_NE(t.Start(c.mode, packName), nullptr);
        const char* expected = c.shownId ? t.game->texts->Lookup(c.shownId) : world()->map->description;
        ASSERT_NE(expected, nullptr);
        if (c.shownId) EXPECT_STRNE(expected, c.literal);
        for (int32_t level = 0; level < 2; level++) {
            if (level) world()->GoToLevel(1);
            // Rebuilt several times while it shows: the miss is logged once a level.
            screen()->Rebuild();
            screen()->Rebuild();
            ASSERT_EQ(screen()->children.count, 1);
            MessageBox* box = static_cast<MessageBox*>(screen()->children.items[0]);
            EXPECT_STREQ(box->text, expected);
            EXPECT_TRUE(box->IsAtEnd());
            EXPECT_NE(Find(InGameScreen::kStartPlaying), nullptr);
            EXPECT_EQ(missLines(), c.loggedLines * (level + 1)) << logged;
        }
        if (c.loggedLines) EXPECT_NE(logged.find("1298"), std::string::npos) << logged;
    }
    t.game->texts->LoadLanguage(0);
}

TEST_F(InGameScreenTest, ScrollArrowsShowWhereTheViewCanGo) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    // The sample frame runs from (-20, -100) to (408, 308) pixels.
    struct Case {
        Vec2 camera;
        bool left, right, up, down;
    };
    const Case cases[] = {{{-28, -116}, false, true, false, true}, {{96, 24}, true, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera.x << "," << c.camera.y);
        world()->camera = c.camera;
        t.Clear();
        screen()->DrawScrollArrows();
        auto drawn = [&](int32_t x, int32_t y, int32_t w, int32_t h) { return CountPixels(x, y, w, h, 0x1234) < w * h; };
        EXPECT_EQ(drawn(2, 112, 11, 17), c.left);
        EXPECT_EQ(drawn(307, 112, 11, 17), c.right);
        EXPECT_EQ(drawn(152, 2, 17, 11), c.up);
        EXPECT_EQ(drawn(152, 227, 17, 11), c.down);
    }
}

// ---- The bridge screen

TEST_F(BridgeScreenTest, PauseMenuItemsAndWhatTheyDo) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    TapWidget(3);
    ASSERT_EQ(bridge()->menuShown, 1);
    // The menu replaces the briefing until it is closed.
    EXPECT_EQ(screen()->children.count, 0);
    std::vector<Rect> rects = Rects();
    ASSERT_EQ(rects.size(), 8u + 7u);
    EXPECT_EQ(rects[8], (Rect{0, 80, 40, 160, 160}));
    struct Item {
        int32_t id, text, y;
    };
    const Item items[] = {{0, kTextPaused, 46}, {7, kTextLoad, 80},      {8, kTextSave, 100},
                          {9, kTextPhotograph, 120}, {4, kTextQuitLevel, 140}, {5, kTextResume, 160}};
    for (int32_t i = 0; i < 6; i++) {
        TextLabel* label = static_cast<TextLabel*>(screen()->widgets.items[9 + i]);
        EXPECT_EQ(label->id, items[i].id);
        EXPECT_EQ(label->textId, items[i].text);
        EXPECT_EQ(label->x, 160 - (label->width >> 1));
        EXPECT_EQ(label->y, items[i].y);
        EXPECT_EQ(label->colour, i == 0 ? t.Colour(255, 255, 0) : t.Colour(255, 255, 255));
    }

    // Resume, the menu button again, load and save all close it; the briefing returns.
    for (int32_t close : {5, 3, 7, 8}) {
        if (!bridge()->menuShown) TapWidget(3);
        TapWidget(close);
        EXPECT_EQ(bridge()->menuShown, 0) << close;
        EXPECT_NE(Find(InGameScreen::kStartPlaying), nullptr) << close;
        // Load and save open the slots screen over the game: closed here, so
        // the next tap reaches the game again.
        if (close == 7 || close == 8) {
            EXPECT_EQ(t.game->screens->screens.count, 1) << close;
            t.game->screens->CloseAll();
        }
    }
    TapWidget(3);
    TapWidget(9);
    EXPECT_TRUE(t.dir.Exists("Photograph.tga"));
    EXPECT_EQ(bridge()->menuShown, 1);
    TapWidget(4);
    EXPECT_EQ(world()->leaveRequest, 1);
}

TEST_F(BridgeScreenTest, CrossingOpensThePanelAtOnceWithApplause) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    Tap(100, 12);
    ASSERT_TRUE(world()->IsSimulating());
    structure()->highestPercent = 87;
    structure()->lowestPeak = 12;
    structure()->bestAverage = 40;
    world()->train->fallenCount = 2;
    Frames(3);
    EXPECT_EQ(bridge()->resultShown, 0);

    TrainCrosses();
    Frames(1);
    EXPECT_EQ(bridge()->resultShown, 1);
    EXPECT_EQ(t.game->effectRequests[kApplause], 1u);
    Frames(40);
    EXPECT_EQ(t.game->effectRequests[kApplause], 1u);

    // Top bar with the stop button, then the panel, the cargo's note, the
    // units and the reason.
    std::vector<Rect> rects = Rects();
    ASSERT_EQ(bridge()->reasonLineCount, 1);
    ASSERT_EQ(rects.size(), 4u + 3u + 8u + 1u + 3u + 1u);
    const TextLabel* note = static_cast<TextLabel*>(screen()->widgets.items[15]);
    EXPECT_EQ(note->textId, kTextCargoTotal);
    EXPECT_EQ(note->x + note->width, 124);
    EXPECT_EQ(note->y, 104 + 12);
    EXPECT_EQ(rects[4], (Rect{0, 4, 26, 160, 160}));
    TextLabel* title = static_cast<TextLabel*>(screen()->widgets.items[5]);
    EXPECT_EQ(title->textId, kTextPassed);
    EXPECT_EQ(title->x, 84 - (title->width >> 1));
    TextLabel* next = static_cast<TextLabel*>(screen()->widgets.items[6]);
    EXPECT_EQ(next->id, 10);
    EXPECT_EQ(next->textId, kTextNextLevel);
    EXPECT_EQ(next->x + next->width, 160);
    EXPECT_EQ(next->y, 166);
    struct Row {
        int32_t text, value, y;
    };
    const Row rows[] = {{kTextHighestPercent, 87, 56}, {kTextLowestPeak, 12, 72}, {kTextBestAverage, 40, 88},
                        {kTextPiecesDropped, 2, 104}};
    for (int32_t i = 0; i < 4; i++) {
        TextLabel* caption = static_cast<TextLabel*>(screen()->widgets.items[7 + 2 * i]);
        NumberLabel* number = static_cast<NumberLabel*>(screen()->widgets.items[8 + 2 * i]);
        EXPECT_EQ(caption->textId, rows[i].text);
        EXPECT_EQ(caption->x + caption->width, 124);
        EXPECT_EQ(caption->y, rows[i].y);
        EXPECT_EQ(caption->font, t.game->fonts[1]);
        EXPECT_EQ(number->value, rows[i].value);
        EXPECT_EQ(number->x, 128);
        EXPECT_EQ(number->y, rows[i].y);
    }
    t.Clear();
    world()->Draw();
    Shot("bridge-passed");

    // A reset closes it on the next update.
    Tap(100, 12);
    ASSERT_FALSE(world()->IsSimulating());
    Frames(1);
    EXPECT_EQ(bridge()->resultShown, 0);
    EXPECT_EQ(Find(10), nullptr);
}

TEST_F(BridgeScreenTest, FailureShowsThePanel61UpdatesAfterItIsNoticed) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    Tap(100, 12);
    Frames(5);
    TrainFails();
    Frames(1);
    EXPECT_EQ(bridge()->failSeen, 1);
    EXPECT_EQ(bridge()->failTime, bridge()->updateCount);
    Frames(60);
    EXPECT_EQ(bridge()->resultShown, 0);
    Frames(1);
    EXPECT_EQ(bridge()->resultShown, 1);
    EXPECT_EQ(t.game->effectRequests[kApplause], 0u);
    EXPECT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(10), nullptr);   // no way on after a failure
    EXPECT_EQ(TextAt(5), kTextFailed);

    // Closed by a reset: failSeen and failTime are cleared with it.
    Tap(100, 12);
    Frames(1);
    EXPECT_EQ(bridge()->resultShown, 0);
    EXPECT_EQ(bridge()->failSeen, 0);
    EXPECT_EQ(bridge()->failTime, 0);
}

TEST_F(BridgeScreenTest, AFailureResetEarlyStaysNoticedForTheNextRun) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    Tap(100, 12);
    TrainFails();
    Frames(30);
    Tap(100, 12);   // reset within 60 updates
    Frames(100);
    EXPECT_EQ(bridge()->resultShown, 0);
    EXPECT_EQ(bridge()->failSeen, 1);

    // The next run's failure is more than 60 updates after the first was noticed.
    Tap(100, 12);
    TrainFails();
    Frames(1);
    EXPECT_EQ(bridge()->resultShown, 1);
}

TEST_F(BridgeScreenTest, PanelFiguresAreRebuiltEvery32Updates) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    Tap(100, 12);
    TrainCrosses();
    Frames(1);
    ASSERT_EQ(bridge()->resultShown, 1);
    auto shown = [&]() { return static_cast<NumberLabel*>(screen()->widgets.items[8])->value; };
    int32_t before = shown();
    structure()->highestPercent = before + 5;
    int32_t untilRebuild = 32 - (bridge()->updateCount & 31);
    Frames(untilRebuild - 1);
    EXPECT_EQ(shown(), before);
    Frames(1);
    EXPECT_EQ(bridge()->updateCount % 32, 0);
    EXPECT_EQ(shown(), before + 5);
}

TEST_F(BridgeScreenTest, MenuHidesTheResultPanelUntilItCloses) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    Tap(100, 12);
    TrainCrosses();
    Frames(1);
    ASSERT_NE(Find(10), nullptr);
    TapWidget(3);
    EXPECT_EQ(Find(10), nullptr);
    EXPECT_NE(Find(5), nullptr);
    t.Clear();
    world()->Draw();
    Shot("bridge-menu");
    TapWidget(5);
    EXPECT_NE(Find(10), nullptr);
    EXPECT_EQ(bridge()->resultShown, 1);
}

TEST_F(BridgeScreenTest, NextLevelSavesLoadsAndOpensTheBriefing) {
    ASSERT_NE(Start(kModeTrain, "Cross", 2), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    Tap(100, 12);
    TrainCrosses();
    Frames(1);
    TapWidget(10);
    EXPECT_TRUE(t.dir.Exists("Bridge0.grd"));
    EXPECT_EQ(level()->levelIndex, 1);
    EXPECT_EQ(world()->packFinished, 0);
    EXPECT_FALSE(world()->IsSimulating());
    EXPECT_EQ(bridge()->briefingShown, 1);
    EXPECT_STREQ(screen()->title, "Level 2");
    // The panel closes on the next update: the new level's train stands.
    Frames(1);
    EXPECT_EQ(bridge()->resultShown, 0);
    EXPECT_NE(Find(InGameScreen::kStartPlaying), nullptr);

    // Passing the last level finishes the pack instead.
    TapWidget(InGameScreen::kStartPlaying);
    Tap(100, 12);
    TrainCrosses();
    Frames(1);
    TapWidget(10);
    EXPECT_TRUE(t.dir.Exists("Bridge1.grd"));
    EXPECT_EQ(world()->packFinished, 1);
}

// What the panel adds after the designed widgets, in every language: "%"
// just after each load figure on its row, and the reason in at most two
// lines centred under the rows, inside the panel and over no other label.
// Every reason text of every language fits its two lines whole, with the
// longest numbers a run can give.
TEST_F(BridgeScreenTest, UnitsAndReasonStayInsideThePanelInEveryLanguage) {
    Font* small = t.game->fonts[1];
    ASSERT_NE(small, nullptr);
    for (int32_t language : {0, 1, 2, 4, 5, 6, 7}) {
        SCOPED_TRACE("language " + std::to_string(language));
        t.game->texts->LoadLanguage(language);
        t.game->options->language = language;
        for (int32_t id = kTextReasonBeamBroke; id <= kTextReasonTowerReached; id++) {
            const bool seconds = id == kTextReasonBeamBroke;
            const RunExplanation e = {id, seconds ? TestRun::kMaxTicks * 33 / 100 : 999, 1, (uint8_t)(seconds ? 1 : 0)};
            char text[1100];
            FormatExplanation(text, (int32_t)sizeof text, t.game->Text(id), e, ',');
            char lines[2][kWrappedLineBytes];
            const int32_t n = WrapIntoLines(*small, text, 152, lines, 2);
            std::string joined;
            for (int32_t i = 0; i < n; i++) joined += std::string(i ? " " : "") + lines[i];
            EXPECT_EQ(joined, text) << "text " << id << " does not fit two lines";
        }

        ASSERT_NE(Start(kModeTrain), nullptr);
        TapWidget(InGameScreen::kStartPlaying);
        Tap(100, 12);
        structure()->highestPercent = 100;
        structure()->lowestPeak = 7;
        structure()->bestAverage = 55;
        TrainFails();
        Frames(62);
        ASSERT_EQ(bridge()->resultShown, 1);
        WidgetList& list = screen()->widgets;
        const int32_t reasons = bridge()->reasonLineCount;
        ASSERT_GE(reasons, 1);
        ASSERT_EQ(list.count, 4 + 2 + 8 + 1 + 3 + reasons);
        EXPECT_EQ(static_cast<TextLabel*>(list.items[14])->textId, kTextCargoTotal);
        for (int32_t row = 0; row < 3; row++) {
            const NumberLabel* figure = static_cast<NumberLabel*>(list.items[7 + 2 * row]);
            const TextLabel* unit = static_cast<TextLabel*>(list.items[15 + row]);
            EXPECT_STREQ(unit->text, "%");
            EXPECT_EQ(unit->x, figure->x + figure->width + 2);
            EXPECT_EQ(unit->y, figure->y);
        }
        char want[1100];
        FormatExplanation(want, (int32_t)sizeof want, t.game->Text(kTextReasonCarDerailed), ExplainRun(*world()),
                          language == 0 ? '.' : ',');
        std::string shown;
        for (int32_t i = 0; i < reasons; i++) {
            const TextLabel* line = static_cast<TextLabel*>(list.items[18 + i]);
            shown += std::string(i ? " " : "") + line->text;
            EXPECT_EQ(line->x + (line->width >> 1), 84) << line->text;
        }
        EXPECT_EQ(shown, want);
        // Inside the panel's frame, over nothing else: the panel is item 4.
        const std::vector<Rect> rects = Rects();
        for (size_t i = 5; i < rects.size(); i++) {
            const Rect& r = rects[i];
            EXPECT_TRUE(r.x > 4 && r.y > 26 && r.x + r.width < 164 && r.y + r.height < 186) << r;
            for (size_t k = 5; k < i; k++) {
                const Rect& o = rects[k];
                EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height)
                    << r << " over " << o;
            }
        }
        t.Clear();
        world()->Draw();
        Shot(("bridge-failed-reason-" + std::to_string(language)).c_str());
    }

    // A translation far too long for the panel ends its second line in "...", inside the panel.
    std::string words;
    for (int32_t i = 0; i < 40; i++) words += "Wagon %i went off ";
    t.dir.Write("Long.txt", "9232 " + words + "\n9999\n");
    t.game->texts->LoadFile("Long.txt");
    screen()->Rebuild();
    ASSERT_EQ(bridge()->reasonLineCount, 2);
    const TextLabel* last = static_cast<TextLabel*>(screen()->widgets.items[screen()->widgets.count - 1]);
    EXPECT_EQ(std::string(last->text).substr(std::string(last->text).size() - 3), "...");
    EXPECT_LE(last->width, 152);
    EXPECT_GT(last->x, 4);

    t.game->texts->LoadLanguage(0);
    t.game->options->language = 0;
}

// A failure with a beam broken names the first break's time, with the
// language's decimal mark; a first broken beam past the table draws no mark.
TEST_F(BridgeScreenTest, ABrokenBeamIsNamedWithItsTimeInTheLanguagesDecimals) {
    struct Case {
        int32_t language;
        int32_t firstBroken;
        const char* time;
    };
    for (const Case& c : {Case{0, 0, "2.1"}, Case{1, 0, "2,1"}, Case{6, 5000, "2,1"}}) {
        SCOPED_TRACE(c.language);
        t.game->texts->LoadLanguage(c.language);
        t.game->options->language = c.language;
        ASSERT_NE(Start(kModeTrain), nullptr);
        TapWidget(InGameScreen::kStartPlaying);
        const Vec2 bank = structure()->joints[0].homePos;
        const int32_t joint = structure()->AddJoint(Vec2{bank.x + 8192, bank.y});
        ASSERT_TRUE(structure()->AddBeam(0, joint, 0));
        Tap(100, 12);
        ASSERT_TRUE(world()->IsSimulating());
        structure()->beams[0].broken = 1;
        world()->run->firstBroken = c.firstBroken;
        world()->run->firstBrokenTick = 64;   // 2112 ms
        TrainFails();
        Frames(62);
        ASSERT_EQ(bridge()->resultShown, 1);
        std::string shown;
        for (int32_t i = 0; i < bridge()->reasonLineCount; i++)
            shown += std::string(i ? " " : "") + bridge()->reasonLines[i];
        std::string want = t.game->Text(kTextReasonBeamBroke);
        want.replace(want.find("%i"), 2, c.time);
        EXPECT_EQ(shown, want);
    }
    t.game->texts->LoadLanguage(0);
    t.game->options->language = 0;
}

// The run strip's timeline marks the tick the first beam broke at, once the
// run has been there, in orange over the track; a reset takes it away.
TEST_F(BridgeScreenTest, TheTimelineMarksTheFirstBreak) {
    ASSERT_NE(Start(kModeTrain), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    // A wooden beam twice its limit breaks as the run starts.
    const Vec2 bank = structure()->joints[0].homePos;
    ASSERT_TRUE(structure()->AddBeam(0, structure()->AddJoint(Vec2{bank.x + 80 * 512, bank.y}), 0));
    Tap(100, 12);
    ASSERT_TRUE(world()->IsSimulating());
    for (int32_t i = 0; i < 40; i++) world()->Tick();
    EXPECT_EQ(world()->run->firstBroken, 0);
    EXPECT_EQ(world()->run->firstBrokenTick, 0);
    EXPECT_EQ(world()->watch->brokeTick, 0);
    const uint16_t orange = t.game->surface->namedColours[kOrange];
    const int32_t x = bridge()->runStrip.XOfTick(0);
    t.Clear();
    bridge()->DrawRunStrip();
    EXPECT_EQ(t.Pixel(x, RunStrip::kTop + 1), orange);
    EXPECT_EQ(t.Pixel(x, RunStrip::kTop + 4), orange);
    EXPECT_EQ(t.Pixel(x + 10, RunStrip::kTop + 1), t.Pixel(x + 10, RunStrip::kTop));   // only there

    Tap(100, 12);
    ASSERT_FALSE(world()->IsSimulating());
    EXPECT_EQ(world()->watch->brokeTick, -1);
    EXPECT_EQ(world()->run->firstBrokenTick, -1);
}

// ---- The tower screen

TEST_F(TowerScreenTest, PanelOpensWithTheRunsVerdictAt250TicksAndApplauseFollowsIt) {
    struct Case {
        bool reached;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.reached);
        ASSERT_NE(Start(kModeTower), nullptr);
        TapWidget(InGameScreen::kStartPlaying);
        Tap(100, 12);
        ASSERT_TRUE(world()->IsSimulating());
        uint32_t applause = t.game->effectRequests[kApplause];
        // The target line well below the tower's top edge, or well above it.
        int32_t top;
        structure()->Bounds(nullptr, &top, nullptr, nullptr);
        world()->map->targetLevel = c.reached ? top + 8 * 1024 : top - 8 * 1024;
        EXPECT_EQ(tower()->TargetReached(), c.reached);

        world()->run->tick = TestRun::kTowerTicks - 2;
        world()->run->Tick();
        Frames(1);
        EXPECT_EQ(tower()->resultShown, 0);
        world()->run->Tick();   // the 250th tick: the verdict
        Frames(1);
        EXPECT_EQ(tower()->resultShown, 1);
        EXPECT_EQ(t.game->effectRequests[kApplause], applause + (c.reached ? 1 : 0));
        EXPECT_EQ(Find(6) != nullptr, c.reached);
        EXPECT_EQ(TextAt(5), c.reached ? kTextPassed : kTextFailed);
        // Three rows, no fourth; their units and the reason after them.
        EXPECT_GE(tower()->reasonLineCount, 1);
        EXPECT_EQ(Rects().size(), 4u + 1u + (c.reached ? 2u : 1u) + 6u + 3u + (size_t)tower()->reasonLineCount);

        // The tower changes afterwards: the figures follow at the next 32nd
        // update, the verdict stands and the applause does not come again.
        world()->map->targetLevel = c.reached ? top - 8 * 1024 : top + 8 * 1024;
        int32_t untilRebuild = 32 - (tower()->updateCount & 31);
        Frames(untilRebuild);
        EXPECT_EQ(Find(6) != nullptr, c.reached);
        EXPECT_EQ(t.game->effectRequests[kApplause], applause + (c.reached ? 1 : 0));

        // A reset closes the panel on the next update.
        Tap(100, 12);
        Frames(1);
        EXPECT_EQ(tower()->resultShown, 0);
    }
}

TEST_F(TowerScreenTest, ProgressBarGrowsTo70PixelsAndGoesWithAReset) {
    ASSERT_NE(Start(kModeTower), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    Tap(100, 12);
    const uint16_t green = t.game->surface->namedColours[kGreen];
    struct Case {
        int32_t tick;
        int32_t width;
    };
    for (const Case& c : {Case{0, 0}, Case{125, 35}, Case{250, 70}}) {
        world()->run->tick = c.tick;
        t.Clear();
        screen()->Draw();
        EXPECT_EQ(CountPixels(33, 71, 72, 6, green), c.width * 6) << c.tick;
        // Box and bar frames in black.
        EXPECT_EQ(t.Pixel(28, 40), 0);
        EXPECT_EQ(t.Pixel(103, 77), 0);
    }
    Shot("tower-progress");

    Tap(100, 12);
    ASSERT_FALSE(world()->IsSimulating());
    level()->frameCounter = 2000;
    Frames(1);
    t.Clear();
    screen()->Draw();
    EXPECT_EQ(CountPixels(28, 40, 80, 40, 0x1234), 80 * 40);
    EXPECT_EQ(tower()->resultShown, 0);
}

TEST_F(TowerScreenTest, MenuAndResultPanelShowTogether) {
    ASSERT_NE(Start(kModeTower), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    Tap(100, 12);
    world()->run->tick = TestRun::kTowerTicks - 1;
    world()->run->Tick();
    Frames(1);
    ASSERT_EQ(tower()->resultShown, 1);
    TapWidget(3);
    // The panel first, the menu over it; load and save swap their ids here.
    const int32_t menu = screen()->widgets.count - 6;
    EXPECT_EQ(TextsFrom(menu), (std::vector<int32_t>{kTextPaused, kTextLoad, kTextSave, kTextTowerPhotograph, kTextQuitLevel,
                                          kTextResume}));
    std::vector<int32_t> ids = Ids();
    EXPECT_EQ(std::vector<int32_t>(ids.end() - 6, ids.end()), (std::vector<int32_t>{0, 8, 7, 9, 4, 5}));
    EXPECT_EQ(TextAt(5), kTextFailed);
    EXPECT_EQ(Rects()[menu - 1], (Rect{0, 80, 40, 160, 160}));
    EXPECT_EQ(Rects()[4], (Rect{0, 4, 26, 160, 160}));
    t.Clear();
    world()->Draw();
    Shot("tower-menu-over-panel");
    TapWidget(8);
    EXPECT_EQ(tower()->menuShown, 0);
    EXPECT_EQ(tower()->resultShown, 1);
}

TEST_F(TowerScreenTest, TargetTextGivesTheTargetHeightInMetres) {
    ASSERT_NE(Start(kModeTower), nullptr);
    // Ground 200 pixels down, target line 40: (102400 >> 10) - (20480 >> 10).
    ASSERT_EQ(structure()->JointPosition(0).y, 200 * 512);
    EXPECT_STREQ(tower()->targetText, "Target 80m");
    world()->map->targetLevel = -3000;   // above the origin: the shift rounds down
    tower()->Rebuild();
    EXPECT_STREQ(tower()->targetText, "Target 103m");
}

TEST_F(TowerScreenTest, HeightScaleTicksFromTheGroundUp) {
    ASSERT_NE(Start(kModeTower), nullptr);
    ASSERT_EQ(structure()->JointPosition(0).y, 200 * 512);   // 100 m
    World* w = world();
    const uint16_t black = t.game->surface->namedColours[kBlack];
    // Keep the marker and the target line off the screen.
    w->map->targetLevel = -(1 << 24);
    tower()->markerTop = -(1 << 24);
    struct Case {
        int32_t zoom;
        int32_t cameraX, cameraY;     // the frame's left edge at screen x 10
        std::vector<int32_t> ticks;   // rows, from the ground side up
        int32_t ground;               // row of the ground, where the line ends
    };
    // Ticks are 20 pixels apart at every zoom: 10 m, 5 m zoomed in, 20 m zoomed out.
    const Case cases[] = {
        {0, -30, 100, {100, 80, 60, 40, 20, 0}, 100},
        {-1, -50, 300, {100, 80, 60, 40, 20, 0}, 100},
        {1, -20, 0, {100, 80, 60, 40, 20, 0}, 100},
        // The ground 150 pixels below the bottom edge.
        {0, -30, -150, {230, 210, 190, 170, 150, 130, 110, 90, 70, 50, 30, 10}, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " camera " << c.cameraY);
        w->zoom = c.zoom;
        w->camera = Vec2{c.cameraX, c.cameraY};
        const int32_t x = 10 + 2;
        t.Clear();
        tower()->DrawUnderlay();
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < 240; y++)
            if (t.Pixel(x + 2, y) == black) rows.push_back(y);
        EXPECT_EQ(rows, std::vector<int32_t>(c.ticks.rbegin(), c.ticks.rend()));
        // The upright line runs from the top to the ground.
        EXPECT_EQ(t.Pixel(x, 0), black);
        if (c.ground < 239) {
            EXPECT_EQ(t.Pixel(x, c.ground - 1), black);
            EXPECT_NE(t.Pixel(x, c.ground + 1), black);
        }
        // Each tick is labelled in white to its right, but where the label
        // would run under the menu and zoom buttons (down to y 18).
        for (int32_t y : c.ticks) {
            if (y - 6 >= 18) {
                EXPECT_GT(CountPixels(x + 6, y - 6, 12, 10, 0xFFFF), 0) << y;
            } else {
                EXPECT_EQ(CountPixels(x + 6, std::max(y - 6, 0), 12, 10, 0xFFFF), 0) << y;
            }
        }
    }
    // Left of the frame the scale keeps 4 pixels from the edge.
    w->zoom = 0;
    w->camera = Vec2{100, 100};
    t.Clear();
    tower()->DrawUnderlay();
    EXPECT_EQ(t.Pixel(4, 50), black);
    EXPECT_EQ(t.Pixel(6, 80), black);   // the tick of 10 m
}

TEST_F(TowerScreenTest, MarkerAndTargetLineAcrossToTheTowerMiddle) {
    ASSERT_NE(Start(kModeTower), nullptr);
    World* w = world();
    w->zoom = 0;
    w->camera = Vec2{-30, 0};
    const int32_t x = -20 - (-30) + 2;   // the frame's left edge at screen x 10
    int32_t left, top, right, bottom;
    structure()->Bounds(&left, &top, &right, &bottom);
    int32_t c = ((left >> 9) + 30 + (right >> 9) + 30) >> 1;
    tower()->markerTop = 150 * 512;
    const uint16_t black = t.game->surface->namedColours[kBlack];
    struct Case {
        int32_t target;   // pixels
        uint16_t colour;
    };
    const Case cases[] = {{top >> 9, t.game->surface->namedColours[kGreen]},
                          {(top >> 9) - 1, t.game->surface->namedColours[kRed]}};
    for (const Case& k : cases) {
        w->map->targetLevel = k.target * 512;
        t.Clear();
        tower()->DrawUnderlay();
        // Marker: two rows ending just before the middle of the structure.
        EXPECT_EQ(t.Pixel(x + 10, 149), black);
        EXPECT_EQ(t.Pixel(c - 1, 150), black);
        EXPECT_NE(t.Pixel(c, 150), black);
        EXPECT_EQ(t.Pixel(c - 1, k.target), k.colour);
        EXPECT_EQ(t.Pixel(c - 1, k.target + 1), k.colour);
        EXPECT_NE(t.Pixel(c, k.target), k.colour);
    }
    Frames(1);
    Shot("tower-scale");
}

TEST_F(TowerScreenTest, MarkerSmoothingUsesArithmeticShifts) {
    ASSERT_NE(Start(kModeTower), nullptr);
    TapWidget(InGameScreen::kStartPlaying);
    // One joint makes the top edge whatever we set.
    structure()->jointCount = 1;
    auto setTop = [&](int32_t y) { structure()->joints[0].pos.y = y; };
    struct Case {
        int32_t top, markerTop, markerSpeed;
        int32_t speedAfter, topAfter;
    };
    const Case cases[] = {
        // (-3184 >> 5) = -100; (-92 >> 4) = -6, not -5.
        {-3200, 0, 0, -94, -94},
        // Moving down past the top: 47, then 44, braked by (46 >> 2) to 33.
        {0, 100, 50, 33, 133},
        // Below the top but moving up towards it: no brake.
        {0, 100, -50, -50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        setTop(c.top);
        tower()->markerTop = c.markerTop;
        tower()->markerSpeed = c.markerSpeed;
        tower()->Update();
        EXPECT_EQ(tower()->markerSpeed, c.speedAfter);
        EXPECT_EQ(tower()->markerTop, c.topAfter);
    }

    // A sudden rise of 20 pixels: the marker overshoots it, swings back
    // braked, and settles within a few dozen updates.
    setTop(0);
    tower()->markerTop = 0;
    tower()->markerSpeed = 0;
    const int32_t rise = -20 * 512;
    setTop(rise);
    int32_t above = 0, below = 0;   // furthest past the top each way
    bool crossedBack = false;
    for (int32_t i = 0; i < 100; i++) {
        tower()->Update();
        int32_t off = tower()->markerTop - rise;
        if (off < above) above = off;
        if (above < 0 && off > 0) crossedBack = true;
        if (crossedBack && off > below) below = off;
        if (i >= 48) {
            EXPECT_LT(off < 0 ? -off : off, 2 * 512) << i;
        }
    }
    EXPECT_LT(above, 0);
    EXPECT_GT(below, 0);
    EXPECT_LT(below, -above / 2);   // the swing back down is braked
}
}  // namespace

// The material box's first-time hint: when the briefing closes on the first
// level that offers two or more materials, beside the box for four seconds;
// once in a session, whatever level or mode comes after.
TEST_F(InGameScreenTest, TheMaterialBoxHintShowsOnceASessionWhereThereIsAChoice) {
    PackBuilder pack = SamplePack(3);
    pack.levels[0].limits[1] = 0;   // wood only; the next two levels wood and steel
    t.WritePack(kBridges, pack);
    t.WritePack(kTowers, SamplePack(1));
    ASSERT_NE(t.Start(kModeTrain, kBridges), nullptr);
    HintLabel* hint = t.game->screens->Hint();
    struct Step {
        const char* name;
        GameMode mode;   // a new World in this mode before the level, when it differs
        int32_t level;
        bool hints;
    };
    const Step steps[] = {
        {"one material", kModeTrain, 0, false},
        {"the first choice", kModeTrain, 1, true},
        {"the next level", kModeTrain, 2, false},
        {"a tower level in the same session", kModeTower, 0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.mode != world()->mode) {
            ASSERT_NE(t.Start(step.mode, kTowers), nullptr);
        }
        world()->GoToLevel(step.level);
        PlatformSleep(5000);   // any hint before has expired
        EXPECT_FALSE(HintShows(kTextMaterialBoxHint));
        TapWidget(InGameScreen::kStartPlaying);
        EXPECT_EQ(HintShows(kTextMaterialBoxHint), step.hints);
        if (!step.hints) continue;
        // Left of the box, level with it, clear of every button.
        EXPECT_EQ(hint->x + hint->BoxWidth() + 2, 275);
        EXPECT_GE(hint->y, 34);
        EXPECT_LE(hint->y + hint->BoxHeight(), 34 + 32);
        for (const Rect& r : Rects()) {
            EXPECT_FALSE(hint->x < r.x + r.width && r.x < hint->x + hint->BoxWidth() && hint->y < r.y + r.height &&
                         r.y < hint->y + hint->BoxHeight())
                << r;
        }
        PlatformSleep(3999);
        EXPECT_TRUE(HintShows(kTextMaterialBoxHint));
        PlatformSleep(1);
        EXPECT_FALSE(HintShows(kTextMaterialBoxHint));
    }

    // The pause menu, or the next briefing, ends it early (as in a new session).
    for (bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "the pause menu" : "the next briefing");
        ASSERT_NE(t.Start(kModeTrain, kBridges), nullptr);
        hint->firstTimeCount = 0;
        world()->GoToLevel(1);
        TapWidget(InGameScreen::kStartPlaying);
        ASSERT_TRUE(HintShows(kTextMaterialBoxHint));
        if (menu) {
            TapWidget(3);
        } else {
            world()->GoToLevel(2);
        }
        EXPECT_FALSE(HintShows(kTextMaterialBoxHint));
    }
}
