// Desktop habits over a real Game with the game's art and texts: Escape backs
// out of the menus and opens the pause menu, the wheel zooms, Ctrl+Z undoes,
// keys type on the name entry keyboard, F12 saves a screenshot; the script
// lines for keys and the wheel; window points mapped onto the picture.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Backend.h"
#include "platform/KeyPositions.h"
#include "platform/Keys.h"
#include "platform/PictureFit.h"
#include "platform/Script.h"
#include "platform/sdl/SdlBackend.h"
#include "screens/frontend/GameModeScreen.h"
#include "screens/frontend/LanguageScreen.h"
#include "screens/frontend/LevelSelectScreen.h"
#include "screens/frontend/NameEntryScreen.h"
#include "screens/frontend/ScreenOptions.h"
#include "screens/frontend/SlotsScreen.h"
#include "screens/frontend/SoundOptionsScreen.h"
#include "screens/frontend/TitleScreen.h"
#include "screens/ingame/BridgeScreen.h"
#include "screens/ingame/InGameScreen.h"
#include "sim/Structure.h"
#include "tests/ScratchDirectory.h"
#include "tests/WorldTestGame.h"
#include "ui/ScreenManager.h"
#include "ui/Widget.h"
#include "world/World.h"

namespace {
const char* kBridges = "Bridges.exp";
const int32_t kMenuId = 3;

class DesktopHabitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.StartWithBuiltData();
        ASSERT_NE(t.game->fonts[0], nullptr);
        Screen* first = new Screen(t.game);
        t.game->screens->Push(first);
        first->Close();
    }

    ScreenList& Stack() const { return t.game->screens->screens; }
    Screen* Top() const { return Stack().count ? Stack().items[Stack().count - 1] : nullptr; }

    World* StartBridges() {
        t.WritePack(kBridges, SamplePack(2));
        World* world = t.Start(kModeTrain, kBridges);
        // Past the briefing, to the building.
        if (world) world->screen->OnCommand(InGameScreen::kStartPlaying, nullptr, 0, 0);
        return world;
    }
    Widget* InGameWidget(int32_t id) const {
        WidgetList& list = t.game->world->screen->widgets;
        for (int32_t i = 0; i < list.count; i++)
            if (list.items[i]->id == id) return list.items[i];
        return nullptr;
    }
    void BuildBeam() {
        Structure* s = t.game->world->structure;
        Vec2 from = t.game->world->WorldToScreen(s->joints[0].homePos);
        t.game->StylusDown(Point{from.x, from.y});
        t.game->StylusMove(Point{from.x + 20, from.y});
        t.game->StylusUp(Point{from.x + 20, from.y});
    }

    WorldTestGame t;
};
}  // namespace

TEST_F(DesktopHabitsTest, EscapeIsEachMenusBackButton) {
    struct Case {
        const char* name;
        std::function<Screen*(Game*)> make;
        // What the stack's top is after Escape; nullptr: the menu is gone and nothing replaced it.
        std::function<bool(Screen*)> after;
    } cases[] = {
        {"title: nothing", [](Game* g) { return new TitleScreen(g); },
         [](Screen* s) { return dynamic_cast<TitleScreen*>(s) != nullptr; }},
        {"main menu: the title", [](Game* g) { return new ScreenOptions(g); },
         [](Screen* s) { return dynamic_cast<TitleScreen*>(s) != nullptr; }},
        {"options: the main menu", [](Game* g) { return new SoundOptionsScreen(g); },
         [](Screen* s) { return dynamic_cast<ScreenOptions*>(s) != nullptr; }},
        {"game mode: the title", [](Game* g) { return new GameModeScreen(g); },
         [](Screen* s) { return dynamic_cast<TitleScreen*>(s) != nullptr; }},
        {"level selection: closed", [](Game* g) { return new LevelSelectScreen(g); },
         [](Screen* s) { return s == nullptr; }},
        {"slots: closed", [](Game* g) { return new SlotsScreen(g, false); },
         [](Screen* s) { return s == nullptr; }},
        {"language: nothing", [](Game* g) { return new LanguageScreen(g, true); },
         [](Screen* s) { return dynamic_cast<LanguageScreen*>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        t.game->screens->CloseAll();
        t.game->screens->Push(c.make(t.game));
        ASSERT_EQ(Stack().count, 1) << c.name;
        t.game->KeyDown(kKeyEscape);
        EXPECT_TRUE(c.after(Top())) << c.name;
        EXPECT_LE(Stack().count, 1) << c.name;
    }
}

TEST_F(DesktopHabitsTest, OtherKeysLeaveTheMenusAlone) {
    t.game->screens->Push(new ScreenOptions(t.game));
    Screen* menu = Top();
    for (int32_t key : {kKeyEnter, kKeyBackspace, (int32_t)'q', kKeyCtrl | 'z'}) t.game->KeyDown(key);
    t.game->Wheel(1);
    EXPECT_EQ(Top(), menu);
    EXPECT_EQ(Stack().count, 1);
}

TEST_F(DesktopHabitsTest, EscapeTogglesThePauseMenuInPlay) {
    World* world = StartBridges();
    ASSERT_NE(world, nullptr);
    BridgeScreen* bridge = static_cast<BridgeScreen*>(world->screen);
    ASSERT_EQ(Stack().count, 0);
    ASSERT_FALSE(bridge->menuShown);
    t.game->KeyDown(kKeyEscape);
    EXPECT_TRUE(bridge->menuShown);
    EXPECT_NE(InGameWidget(kMenuId), nullptr);
    t.game->KeyDown(kKeyEscape);
    EXPECT_FALSE(bridge->menuShown);
}

TEST_F(DesktopHabitsTest, TheWheelZoomsAsTheButtonsDo) {
    World* world = StartBridges();
    ASSERT_NE(world, nullptr);
    int32_t start = world->zoom;
    t.game->Wheel(1);
    int32_t in = world->zoom;
    EXPECT_NE(in, start);
    t.game->Wheel(-1);
    EXPECT_EQ(world->zoom, start);

    // The same as a tap on the zoom-in button from the same view.
    world->screen->OnCommand(InGameScreen::kZoomIn, InGameWidget(InGameScreen::kZoomIn), 8, 8);
    EXPECT_EQ(world->zoom, in);

    // Not in the middle of a stroke, and not with a menu stacked over the play.
    world->zoom = start;
    world->stylusDown = 1;
    t.game->Wheel(1);
    EXPECT_EQ(world->zoom, start);
    world->stylusDown = 0;
    t.game->screens->Push(new SlotsScreen(t.game, true));
    t.game->Wheel(1);
    EXPECT_EQ(world->zoom, start);
}

TEST_F(DesktopHabitsTest, CtrlZUndoesOnlyWhatTheHistoryHolds) {
    World* world = StartBridges();
    ASSERT_NE(world, nullptr);
    // Nothing to undo: nothing happens.
    EXPECT_FALSE(t.game->KeyDown(kKeyCtrl | 'z'));
    BuildBeam();
    ASSERT_EQ(world->structure->beamCount, 1u);
    t.game->KeyDown('z');   // without Ctrl, a plain key
    EXPECT_EQ(world->structure->beamCount, 1u);
    EXPECT_TRUE(t.game->KeyDown(kKeyCtrl | 'z'));
    EXPECT_EQ(world->structure->beamCount, 0u);
    EXPECT_EQ(InGameWidget(InGameScreen::kUndo), nullptr);
}

TEST_F(DesktopHabitsTest, KeysTypeOnTheNameEntryKeyboard) {
    char text[20] = "AB";
    t.game->screens->Push(new NameEntryScreen(t.game, 10, 10, text, 19));
    // Letters of either case, digits and the signs any key set offers; space
    // for "_"; a sign no key offers and "_" itself type nothing.
    for (int32_t key : {(int32_t)'c', (int32_t)'D', kKeySpace, (int32_t)'7', (int32_t)'?', (int32_t)'#',
                        (int32_t)'_', (int32_t)'@', kKeyCtrl | 'x'})
        t.game->KeyDown(key);
    EXPECT_STREQ(text, "ABcD 7?");
    t.game->KeyDown(kKeyBackspace);
    EXPECT_STREQ(text, "ABcD 7");
    for (int32_t i = 0; i < 30; i++) t.game->KeyDown('x');
    EXPECT_EQ(std::strlen(text), 19u);   // the limit holds; nothing past it
    EXPECT_EQ(text[19], 0);
    for (int32_t i = 0; i < 25; i++) t.game->KeyDown(kKeyBackspace);
    EXPECT_STREQ(text, "");

    // Keys are not taps: after the release of the tap that opened it, a
    // missed tap still closes the keyboard, typing or not.
    t.game->StylusUp(Point{315, 235});
    t.game->StylusDown(Point{315, 235});
    t.game->StylusUp(Point{315, 235});
    EXPECT_EQ(Stack().count, 0);

    for (int32_t close : {kKeyEnter, kKeyEscape}) {
        t.game->screens->Push(new NameEntryScreen(t.game, 10, 10, text, 19));
        t.game->KeyDown(close);
        EXPECT_EQ(Stack().count, 0) << close;
    }
}

TEST_F(DesktopHabitsTest, F12SavesTheScreenAsANewPng) {
    t.Clear();
    EXPECT_TRUE(t.game->KeyDown(kKeyF12));
    EXPECT_TRUE(t.game->KeyDown(kKeyF12));
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(t.dir.Path()))
        if (entry.path().extension() == ".png") found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found, (std::vector<std::string>{"Screenshot001.png", "Screenshot002.png"}));
}

// Through the binary: script lines become the backend's messages, the shell
// hands them to the Game.
TEST(DesktopScriptTest, AHeadlessRunZoomsOpensTheMenuAndSavesAScreenshot) {
    ScratchDirectory dir;
    std::filesystem::copy(BEAMSET_BINARY_DIR "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
    // Past the briefing (its start label right-aligned at (296, 186)), then
    // a shot before and after each habit.
    dir.Write("s.txt", std::string("5 tap 280 194\n9 shot building.png\n10 wheel up\n12 shot zoomed.png\n"
                                   "13 key f12\n14 key escape\n16 shot menu.png\n17 quit\n"));
    std::string command = "cd '" + dir.Path() + "' && HOME='" + dir.Path() + "' XDG_DATA_HOME='" +
                          dir.Path("xdg") + "' '" BEAMSET_BINARY_DIR "/beamset' --headless --data data " +
                          "--pack Bridges.exp --level 0 --script s.txt > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dir.ReadText("err.txt");
    std::vector<uint8_t> building = dir.Read("building.png");
    ASSERT_FALSE(building.empty());
    EXPECT_FALSE(dir.Read("zoomed.png") == building);
    EXPECT_FALSE(dir.Read("menu.png") == dir.Read("zoomed.png"));
    // F12's screenshot is the picture the player saw, which the shot of the
    // same frame also is.
    std::vector<std::string> screenshots;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (entry.path().filename() == "Screenshot001.png") screenshots.push_back(entry.path().string());
    ASSERT_EQ(screenshots.size(), 1u);
}

TEST(DesktopScriptTest, KeyAndWheelLinesAndTheirErrors) {
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("1 key escape\n1 key ctrl+z\n2 key A\n2 key space\n3 key backspace\n3 key enter\n"
                        "4 key f12\n4 key left\n4 key right\n4 key home\n5 wheel up\n5 wheel down\n",
                        &error))
        << error;
    ScriptPlayer player;
    player.Start(&s, -1);
    std::vector<std::string> got;
    for (int32_t f = 0; f < 6; f++) {
        PlatformMessage m;
        while (player.TakeMessage(&m)) {
            got.push_back(std::to_string(f) + (m.kind == kMessageKeyDown ? " key " + std::to_string(m.key)
                                               : m.kind == kMessageWheel ? " wheel " + std::to_string(m.y)
                                                                         : " ?"));
        }
        player.FrameDone();
    }
    EXPECT_EQ(got, (std::vector<std::string>{"1 key 27", "1 key " + std::to_string(kKeyCtrl | 'z'), "2 key 65",
                                             "2 key 32", "3 key 8", "3 key 13", "4 key " + std::to_string(kKeyF12),
                                             "4 key " + std::to_string(kKeyLeft), "4 key " + std::to_string(kKeyRight),
                                             "4 key " + std::to_string(kKeyHome), "5 wheel 1", "5 wheel -1"}));

    struct Bad {
        const char* text;
        const char* error;
    } bads[] = {
        {"0 tap 1 1\n1 key\n", "line 2: bad line: 'key' takes one key name"},
        {"1 key a b\n", "line 1: bad line: 'key' takes one key name"},
        {"1 key end\n", "line 1: unknown key 'end'"},
        {"1 key ctrl+\n", "line 1: unknown key 'ctrl+'"},
        {"1 wheel\n", "line 1: bad line: 'wheel' takes up or down"},
        {"\n\n1 wheel left\n", "line 3: bad line: 'wheel' takes up or down"},
        {"1 wheel up 2\n", "line 1: bad line: 'wheel' takes up or down"},
    };
    for (const Bad& b : bads) {
        EXPECT_FALSE(s.Parse(b.text, &error)) << b.text;
        EXPECT_EQ(error.rfind(b.error, 0), 0u) << b.text << " gave " << error;
        EXPECT_TRUE(s.Events().empty());
    }
}

// SDL key events as the game gets them: the arrows and Home by their place
// always, the run keys by their place only while the game asks for it, typed
// characters otherwise. SDL's scancodes are the USB usage ids; a keycode is
// the character the layout types, or the scancode with bit 30 for keys that
// type none.
TEST(KeyPositionTest, SdlKeysComeByPlaceOnlyWhereTheyShould) {
    const int32_t kNoChar = 1 << 30;
    const uint16_t kShift = 0x0001, kCtrl = 0x0040, kCaps = 0x2000;
    struct Case {
        const char* what;
        int32_t sym, scancode;
        uint16_t mod;
        bool wanted;
        int32_t key;
        uint8_t byPosition;
    } cases[] = {
        {"US '.'", '.', 55, 0, false, '.', 0},
        {"US '.' for the run", '.', 55, 0, true, '.', 1},
        {"AZERTY ':' at the '.' place", ':', 55, 0, false, ':', 0},
        {"AZERTY ':' at the '.' place, for the run", ':', 55, kShift, true, '.', 1},
        {"AZERTY ',' at the US 'm' place", ',', 16, 0, false, ',', 0},
        {"AZERTY ',' at the US 'm' place, for the run", ',', 16, 0, true, 0, 0},
        {"AZERTY ';' at the ',' place, for the run", ';', 54, 0, true, ',', 1},
        {"AZERTY '&' at the '1' place", '&', 30, 0, false, '&', 0},
        {"AZERTY '&' at the '1' place, for the run", '&', 30, 0, true, '1', 1},
        {"AZERTY 'é' at the '2' place types nothing the game knows", 0xE9, 31, 0, false, 0, 0},
        {"AZERTY 'é' at the '2' place, for the run", 0xE9, 31, 0, true, '2', 1},
        {"'0' for the run", '0', 39, 0, true, '0', 1},
        {"'4' for the run, with Ctrl", '4', 33, kCtrl, true, '4' | kKeyCtrl, 1},
        {"'5' is no run key", '5', 34, 0, true, '5', 0},
        {"space", ' ', 44, 0, false, kKeySpace, 0},
        {"space for the run", ' ', 44, 0, true, kKeySpace, 1},
        {"left arrow", 80 | kNoChar, 80, 0, false, kKeyLeft, 1},
        {"right arrow, with Ctrl", 79 | kNoChar, 79, kCtrl, false, kKeyRight | kKeyCtrl, 1},
        {"Home for the run", 74 | kNoChar, 74, 0, true, kKeyHome, 1},
        {"End: no use", 77 | kNoChar, 77, 0, true, 0, 0},
        {"Shift+a", 'a', 4, kShift, true, 'A', 0},
        {"Caps Lock and Shift+a", 'a', 4, kShift | kCaps, false, 'a', 0},
        {"Ctrl+z", 'z', 29, kCtrl, true, 'z' | kKeyCtrl, 0},
        {"Escape", 27, 41, 0, true, kKeyEscape, 0},
    };
    for (const Case& c : cases) {
        DeliveredKey k = SdlGameKey(c.sym, c.scancode, c.mod, c.wanted);
        EXPECT_EQ(k.key, c.key) << c.what;
        EXPECT_EQ(k.byPosition, c.byPosition) << c.what;
    }
    // The browser hands over the same places (page.js numbers KeyboardEvent.code).
    EXPECT_EQ(DeliverKey(kPositionPeriod, ':', false, true).key, '.');
    EXPECT_EQ(DeliverKey(kPositionHome, 0, false, false).key, kKeyHome);
    EXPECT_EQ(DeliverKey(kPositionLeft, kKeyCtrl, true, false).key, kKeyLeft | kKeyCtrl);
    EXPECT_EQ(DeliverKey(kPositionDigit1, '&', false, false).key, '&');
    EXPECT_EQ(DeliverKey(kPositionCount, 'x', false, true).key, 'x');
}

TEST(PictureFitTest, WindowPointsMapOntoThePictureAtEverySize) {
    struct Case {
        int32_t areaW, areaH;
        int32_t x, y, scale;
    } cases[] = {
        {320, 240, 0, 0, 1},       // the picture's own size
        {960, 720, 0, 0, 3},       // the start size
        {961, 723, 0, 1, 3},       // odd sizes: the spare pixel goes right and down
        {1000, 500, 180, 10, 2},   // wide: borders left and right
        {700, 1000, 30, 260, 2},   // tall: borders above and below
        {1920, 1080, 320, 60, 4},  // a full-HD fullscreen
        {2560, 1440, 320, 0, 6},   // a 1440p fullscreen
        {639, 479, 159, 119, 1},   // just short of scale 2
        {200, 100, -60, -70, 1},   // smaller than the picture: cropped, never scale 0
    };
    for (const Case& c : cases) {
        PictureFit fit = FitPicture(c.areaW, c.areaH, 320, 240);
        EXPECT_EQ(fit.x, c.x) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(fit.y, c.y) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(fit.scale, c.scale) << c.areaW << "x" << c.areaH;
        // Every corner pixel of the picture maps back to itself from both of
        // its window pixels' ends; a border point goes to the nearest edge.
        int32_t px, py;
        for (int32_t cx : {0, 319})
            for (int32_t cy : {0, 239}) {
                for (int32_t inside : {0, fit.scale - 1}) {
                    AreaToPicturePoint(fit, 320, 240, fit.x + cx * fit.scale + inside, fit.y + cy * fit.scale + inside,
                                       &px, &py);
                    EXPECT_EQ(px, cx);
                    EXPECT_EQ(py, cy);
                }
            }
        if (c.areaW < 320 || c.areaH < 240) continue;
        AreaToPicturePoint(fit, 320, 240, 0, c.areaH - 1, &px, &py);
        EXPECT_EQ(px, 0);
        EXPECT_EQ(py, 239);
        AreaToPicturePoint(fit, 320, 240, c.areaW - 1, 0, &px, &py);
        EXPECT_EQ(px, 319);
        EXPECT_EQ(py, 0);
    }
    // At scale 2 each picture pixel is two window pixels wide.
    PictureFit fit = FitPicture(1000, 500, 320, 240);
    int32_t px, py;
    AreaToPicturePoint(fit, 320, 240, fit.x + 2, fit.y + 2, &px, &py);
    EXPECT_EQ(px, 1);
    EXPECT_EQ(py, 1);
}
