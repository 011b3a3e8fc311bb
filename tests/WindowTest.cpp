// The game in a real window on a virtual X server: mouse clicks and drags
// reach the screens as stylus taps and strokes, and the window shows, scaled,
// the very pictures a headless run of the same taps and strokes gives; the
// run keys come by their place on the keyboard whatever the layout types.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ToolRunner.h"
#include "tests/FrontEndRoutes.h"
#include "tests/RunKeysRoute.h"
#include "tests/ScratchDirectory.h"

using namespace routes;
using runkeys::DifferingPixels;
using runkeys::Picture;

namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;
const std::string kSource = BEAMSET_SOURCE_DIR;

std::vector<uint8_t> OptionsFile(int32_t musicVolume) {
    return Bytes().S32(102).S32(0).S32(musicVolume).S32(6).S32(0).S32(0).v;
}

// One route, written both as a stylus script for the headless game and as
// the steps tests/window-run.sh plays with xdotool.
struct Route {
    void Click(Point p) {
        script.Tap(p);
        steps += "click " + Text(p) + "\n";
    }
    void Drag(Point from, Point to) {
        script.Stroke(from, to);
        steps += "drag " + Text(from) + " " + Text(to) + "\n";
    }
    void Shot(const std::string& name) {
        script.Shot(name);
        steps += "shot " + name + "\n";
    }
    static std::string Text(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

    Script script;
    std::string steps;
};

// The screens that hold still: a level in play does not (its birds, boat and
// clouds move with the frames and are placed from the clock's random numbers,
// which a window on the real clock never shares with a headless run).
const char* const kShots[] = {"menu.png", "gamemode.png", "slots.png"};

// Through the options (music up) into the first bridge level, two beams built
// with drags, saved into slot 3 from the pause menu, and out through the
// title's exit button. The saved game holds the beams the drags made.
Route FrontEndAndLevel(const std::vector<ReferenceStroke>& strokes) {
    Route r;
    r.Click(kIntroBackdrop);   // the intro's backdrop (the title's picture, if the intro already ended)
    r.Click(kTitleMenu);
    r.Shot("menu.png");
    r.Click(kMenuOptions);
    r.Click(kMusicUp);
    r.Click(kOptionsLeave);   // options.dat written, the main menu again
    r.Click(kMenuBack);
    r.Click(kTitlePlay);
    r.Shot("gamemode.png");
    r.Click(kBridgesRow);
    r.Click(kBriefingStart);
    for (const ReferenceStroke& s : strokes) r.Drag(s.from, s.to);
    r.Click(kGameMenu);
    r.Click(kPauseSave);
    r.Shot("slots.png");
    r.Click(Slot(3));
    r.Click(kGameMenu);
    r.Click(kPauseLeave);
    r.Click(kTitleExit);
    return r;
}
// What the keyboard types at a key's place, from tests/window-run.sh's
// layout.txt ("<place> <keycode> <symbol>" lines); "" for a place not there.
std::string Types(const std::string& layout, const std::string& place) {
    std::istringstream lines(layout);
    std::string name, keycode, symbol;
    while (lines >> name >> keycode >> symbol) {
        if (name == place) return symbol;
    }
    return "";
}
}  // namespace

// About 20 seconds a scale: the X server's start and most of a second per
// click. The two scales are two tests, so that CTest runs them side by side.
class WindowTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(WindowTest, ClicksAndDragsInTheWindowPlayAsScriptedTapsAndStrokesDo) {
    for (const char* tool : {"xvfb-run", "xdotool", "import"}) {
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
    ScratchDirectory dir;
    std::filesystem::copy(kBuild + "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
    std::vector<ReferenceStroke> strokes = ReferenceStrokes(dir, "Bridges.exp", 0);
    ASSERT_GE(strokes.size(), 2u);
    strokes.resize(2);
    Route route = FrontEndAndLevel(strokes);
    dir.Write("route.txt", route.steps);

    // Not a first start: the intro leads to the title.
    dir.Write("headless/player/options.dat", OptionsFile(6));
    dir.Write("headless/s.txt", route.script.Text());
    ASSERT_EQ(RunCommand("cd '" + dir.Path("headless") + "' && '" + kBuild +
                         "/beamset' --headless --data ../data --user-dir player --script s.txt > out.txt 2> err.txt"),
              0)
        << dir.ReadText("headless/err.txt");
    EXPECT_EQ(dir.Read("headless/player/options.dat"), OptionsFile(7));
    std::vector<uint8_t> savedHeadless = dir.Read("headless/player/SavedGame3");
    ASSERT_FALSE(savedHeadless.empty());

    const int32_t scale = GetParam();
    std::string run = "window" + std::to_string(scale);
    dir.Write(run + "/player/beamset/options.dat", OptionsFile(6));
    int status = RunCommand("cd '" + dir.Path(run) + "' && XDG_DATA_HOME='" + dir.Path(run + "/player") +
                            "' timeout 150 xvfb-run -a -s '-screen 0 1024x768x24' bash '" + kSource +
                            "/tests/window-run.sh' '" + kBuild + "/beamset' '" + dir.Path("data") + "' '" +
                            dir.Path(run) + "' " + std::to_string(scale) + " '" + dir.Path("route.txt") +
                            "' > run.txt 2>&1");
    ASSERT_EQ(status, 0) << dir.ReadText(run + "/run.txt");
    ASSERT_FALSE(dir.Exists(run + "/error")) << dir.ReadText(run + "/error") << dir.ReadText(run + "/game.err");
    // The title's exit button ended the game by itself.
    EXPECT_EQ(dir.ReadText(run + "/status"), "0\n") << dir.ReadText(run + "/game.err");
    // Options, music up, leave: the options screen wrote the new volume.
    EXPECT_EQ(dir.Read(run + "/player/beamset/options.dat"), OptionsFile(7));
    // The drags built the beams the script's strokes built, joint for joint.
    // Only the save time (12 bytes from 48) differs: the window reads the
    // machine's clock, the headless run its virtual one.
    std::vector<uint8_t> savedWindow = dir.Read(run + "/player/beamset/SavedGame3");
    ASSERT_EQ(savedWindow.size(), savedHeadless.size());
    std::fill(savedWindow.begin() + 48, savedWindow.begin() + 60, 0);
    std::fill(savedHeadless.begin() + 48, savedHeadless.begin() + 60, 0);
    EXPECT_TRUE(savedWindow == savedHeadless);
    // Each picture of the window is the headless one, each pixel a scale x scale block.
    for (const char* shot : kShots) {
        EXPECT_EQ(DifferingPixels(Picture(dir.Path(run + "/" + shot)), Picture(dir.Path(std::string("headless/") + shot)), scale), 0)
            << shot;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowTest, ::testing::Values(2, 3));

// The first bridge level tested empty, watched with the run keys on a French
// AZERTY keyboard: each key pressed where a US keyboard has it, where AZERTY
// types something else, acts as the script's key line does, and the key where
// AZERTY types "," does nothing (tests/RunKeysRoute.h). About 25 seconds:
// half a second a key.
TEST(WindowKeysTest, RunKeysComeByTheirPlaceOnAnAzertyKeyboard) {
#ifdef __SANITIZE_ADDRESS__
    // As the other window tests, left to the plain build: the keys wait on the
    // real clock, and the sanitized game runs about three times slower.
    GTEST_SKIP() << "not under the sanitizers";
#endif
    for (const char* tool : {"xvfb-run", "xdotool", "import", "setxkbmap", "xkbcomp"}) {
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
    ScratchDirectory dir;
    std::filesystem::copy(kBuild + "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
    runkeys::KeyRoute route = runkeys::RunKeysRoute();
    const std::string level = " --pack Bridges.exp --level 0";
    dir.Write("headless/s.txt", route.script);
    ASSERT_EQ(RunCommand("cd '" + dir.Path("headless") + "' && '" + kBuild +
                         "/beamset' --headless --data ../data --user-dir player --script s.txt" + level +
                         " > out.txt 2> err.txt"),
              0)
        << dir.ReadText("headless/err.txt");

    const int32_t scale = 2;
    dir.Write("route.txt", route.steps);
    std::filesystem::create_directories(dir.Path("window"));
    // -noreset: the server keeps the layout set before the game connects.
    int status = RunCommand("cd '" + dir.Path("window") + "' && LAYOUT=fr XDG_DATA_HOME='" + dir.Path("window/player") +
                            "' timeout 120 xvfb-run -a -s '-screen 0 1024x768x24 -noreset' bash '" + kSource +
                            "/tests/window-run.sh' '" + kBuild + "/beamset' '" + dir.Path("data") + "' '" +
                            dir.Path("window") + "' " + std::to_string(scale) + " '" + dir.Path("route.txt") + "'" +
                            level + " > run.txt 2>&1");
    ASSERT_EQ(status, 0) << dir.ReadText("window/run.txt");
    ASSERT_FALSE(dir.Exists("window/error")) << dir.ReadText("window/error") << dir.ReadText("window/game.err");
    // The route's quit closed the game as a window's close does.
    EXPECT_EQ(dir.ReadText("window/status"), "0\n") << dir.ReadText("window/game.err");

    // The keyboard was AZERTY: what it typed at the places the keys were pressed.
    const std::string layout = dir.ReadText("window/layout.txt");
    const struct {
        const char* place;
        const char* symbol;
    } azerty[] = {{"AE01", "ampersand"}, {"AE03", "quotedbl"}, {"AE10", "agrave"},
                  {"AB07", "comma"},     {"AB08", "semicolon"}, {"AB09", "colon"}};
    for (const auto& key : azerty) {
        EXPECT_EQ(Types(layout, key.place), key.symbol) << key.place << "\n" << dir.ReadText("window/setxkbmap.err");
    }
    runkeys::ExpectRunKeysAsScripted(dir.Path("window"), dir.Path("headless"), scale);
}
