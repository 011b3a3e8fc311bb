// The front end end to end: the game binary runs headless from stylus scripts
// tapped at the places the screens show their widgets, from a first start to a
// saved game, a second start that loads it, and a finished pack.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/FileReader.h"
#include "files/TextTable.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "platform/Clock.h"
#include "sim/Structure.h"
#include "tests/FrontEndRoutes.h"
#include "tests/PngPicture.h"
#include "tests/ScratchDirectory.h"
#include "world/LevelState.h"
#include "world/World.h"

namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;
using namespace routes;

// Runs the game headless in dir on its scratch data; a run that hangs is cut
// off by the time limit (status 124).
int RunGame(const ScratchDirectory& dir, const Script& script, const std::string& arguments = "") {
    dir.Write("script.txt", script.Text());
    std::string command = "cd '" + dir.Path() + "' && timeout 20 '" + kBuild +
                          "/beamset' --headless --data data --user-dir player --script script.txt " + arguments +
                          " > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// With BEAMSET_SHOTS=DIR set, a run's shots are kept in DIR/name to be looked at.
void KeepShots(const ScratchDirectory& dir, const std::string& name) {
    const char* keep = std::getenv("BEAMSET_SHOTS");
    if (!keep || !*keep) return;
    std::filesystem::path to = std::filesystem::path(keep) / name;
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().extension() == ".png") {
            std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

// A scratch copy of the built data: the player's files are written there.
void CopyData(const ScratchDirectory& dir) {
    std::filesystem::copy(kBuild + "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
}

std::vector<uint8_t> OptionsFile(int32_t language) {
    return Bytes().S32(102).S32(0).S32(6).S32(6).S32(0).S32(language).v;
}

int32_t S32At(const std::vector<uint8_t>& b, size_t at) {
    if (b.size() < at + 4) return -1;
    return (int32_t)(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24);
}
// The NUL-terminated text in a fixed field of the file.
std::string TextAt(const std::vector<uint8_t>& b, size_t at, size_t size) {
    std::string s;
    for (size_t i = at; i < at + size && i < b.size() && b[i]; i++) s += (char)b[i];
    return s;
}

class Picture : public PngPicture {
public:
    explicit Picture(const std::string& path) : PngPicture(path) {}
    // The white pixels of the rectangle: text drawn in white over the scene.
    std::set<std::pair<int32_t, int32_t>> WhiteIn(int32_t x, int32_t y, int32_t w, int32_t h) const {
        std::set<std::pair<int32_t, int32_t>> out;
        for (int32_t j = y; j < y + h && j < height; j++) {
            for (int32_t i = x; i < x + w && i < width; i++) {
                const uint8_t* p = At(i, j);
                if (p[0] == 255 && p[1] == 255 && p[2] == 255) out.insert({i, j});
            }
        }
        return out;
    }
    int32_t CountColour(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) const {
        int32_t n = 0;
        for (int32_t j = y; j < y + h && j < height; j++) {
            for (int32_t i = x; i < x + w && i < width; i++) {
                const uint8_t* p = At(i, j);
                n += p[0] == r && p[1] == g && p[2] == b;
            }
        }
        return n;
    }
    // The pixels that differ from another picture of the same size, as (x, y).
    std::set<std::pair<int32_t, int32_t>> Differences(const Picture& o) const {
        std::set<std::pair<int32_t, int32_t>> out;
        if (width != o.width || height != o.height) return {{-1, -1}};
        for (int32_t j = 0; j < height; j++) {
            for (int32_t i = 0; i < width; i++) {
                const uint8_t *p = At(i, j), *q = o.At(i, j);
                if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) out.insert({i, j});
            }
        }
        return out;
    }
};

// The saved-game route run headless in dir, with a frame limit after its exit tap.
int32_t RunToSavedGame(const ScratchDirectory& dir, bool firstStart) {
    Script s = SavedGameRoute(dir, firstStart);
    if (s.Text().empty()) return -1;
    return RunGame(dir, s, "--frames " + std::to_string(s.Frame() + 100));
}

bool SameShot(const ScratchDirectory& a, const ScratchDirectory& b, const std::string& name) {
    Picture pa(a.Path(name)), pb(b.Path(name));
    EXPECT_TRUE(pa.Loaded() && pb.Loaded()) << name;
    return pa == pb;
}

// The material box's count, white over the darkened scene: the beams of the
// selected material the level still allows.
std::set<std::pair<int32_t, int32_t>> MaterialCount(const std::string& shot) {
    return Picture(shot).WhiteIn(275, 34, 32, 32);
}

// Every file of the data directory with its size and modification time: a run
// that only reads it leaves this as it was.
std::set<std::pair<std::string, std::pair<uintmax_t, long long>>> DataState(const ScratchDirectory& dir) {
    std::set<std::pair<std::string, std::pair<uintmax_t, long long>>> state;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path("data"))) {
        long long time = (long long)e.last_write_time().time_since_epoch().count();
        state.insert({e.path().string(), {e.is_regular_file() ? e.file_size() : 0, time}});
    }
    return state;
}
}  // namespace

TEST(FrontEndFlowTest, AFirstStartInGermanSavesTheBridgeInSlotThreeAndExits) {
    ScratchDirectory german, english;
    CopyData(german);
    CopyData(english);
    english.Write("player/options.dat", OptionsFile(0));

    // The player's files written, the data only read.
    auto dataBefore = DataState(german);
    ASSERT_EQ(RunToSavedGame(german, true), 0) << german.ReadText("err.txt");
    EXPECT_TRUE(DataState(german) == dataBefore);
    KeepShots(german, "first-start-german");
    // The title, back after leaving the level, still shows in the frame of the
    // exit, the stylus holding its exit button down (100 x 22 at (169, 209)).
    std::set<std::pair<int32_t, int32_t>> pressed =
        Picture(german.Path("exit.png")).Differences(Picture(german.Path("title.png")));
    EXPECT_FALSE(pressed.empty());
    for (const auto& p : pressed) {
        EXPECT_TRUE(p.first >= 169 && p.first < 169 + 100 && p.second >= 209 && p.second < 209 + 22)
            << p.first << "," << p.second;
    }
    EXPECT_FALSE(german.Exists("after-exit.png")) << "the exit button did not end the program";

    // The language picked, both volumes changed and left through the options screen.
    EXPECT_EQ(german.Read("player/options.dat"), Bytes().S32(102).S32(0).S32(7).S32(5).S32(0).S32(kGerman).v);

    std::vector<uint8_t> saved = german.Read("player/SavedGame3");
    EXPECT_EQ(S32At(saved, 0), 103);
    EXPECT_EQ(TextAt(saved, 4, 20), kDescription);
    EXPECT_EQ(S32At(saved, 24), 0);
    EXPECT_EQ(TextAt(saved, 28, 20), "Bridges.exp");
    // Saved on the headless wall clock, in UTC: its start and the seconds of
    // the frames run until the save.
    int64_t savedAt = (int64_t)(uint32_t)S32At(saved, 48) | ((int64_t)S32At(saved, 52) << 32);
    EXPECT_GE(savedAt, kVirtualWallClockStart);
    EXPECT_LT(savedAt, kVirtualWallClockStart + 60);
    EXPECT_EQ(S32At(saved, 56), 0);
    EXPECT_EQ(S32At(saved, 60), 0);      // the level index
    EXPECT_EQ(S32At(saved, 64), 1000);   // the structure block
    int32_t joints = S32At(saved, 68);
    EXPECT_EQ(S32At(saved, 76 + 8 * joints), 2) << "beams";
    EXPECT_NE(MaterialCount(german.Path("fresh.png")), MaterialCount(german.Path("built.png")));

    // The same way in English, where options.dat exists: every screen after
    // the language selection looks different in German.
    ASSERT_EQ(RunToSavedGame(english, false), 0) << english.ReadText("err.txt");
    KeepShots(english, "english");
    EXPECT_FALSE(english.Exists("after-exit.png"));
    EXPECT_EQ(S32At(english.Read("player/options.dat"), 20), 0);
    for (const char* shot : {"title.png", "menu.png", "options.png", "gamemode.png", "slots.png", "keyboard.png"}) {
        EXPECT_FALSE(SameShot(german, english, shot)) << shot << " is not in German";
    }
    // The first start showed something else than the title after the intro.
    EXPECT_FALSE(Picture(german.Path("language.png")) == Picture(german.Path("title.png")));
}

TEST(FrontEndFlowTest, TheSecondStartSkipsTheLanguagesAndLoadsSlotThreeBack) {
    ScratchDirectory first;
    CopyData(first);
    ASSERT_EQ(RunToSavedGame(first, true), 0) << first.ReadText("err.txt");

    // The player's files of the first start, in a new directory.
    ScratchDirectory second;
    CopyData(second);
    std::filesystem::create_directories(second.Path("player"));
    std::filesystem::copy_file(first.Path("player/options.dat"), second.Path("player/options.dat"));
    std::filesystem::copy_file(first.Path("player/SavedGame3"), second.Path("player/SavedGame3"));

    Script s = LoadSlotThreeRoute();
    ASSERT_EQ(RunGame(second, s), 0) << second.ReadText("err.txt");
    KeepShots(second, "second-start");

    // Straight to the title, in German: the same picture as after the language choice.
    EXPECT_TRUE(SameShot(first, second, "title.png"));
    // The two beams are back: the material box counts as it did before saving.
    EXPECT_EQ(MaterialCount(second.Path("loaded.png")), MaterialCount(first.Path("built.png")));
    EXPECT_NE(MaterialCount(second.Path("loaded.png")), MaterialCount(first.Path("fresh.png")));
    std::vector<uint8_t> loaded = first.Read("player/SavedGame3"), again = second.Read("player/SavedGame4");
    ASSERT_GT(loaded.size(), 60u);
    ASSERT_GT(again.size(), 60u);
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + 60, again.end()),
              std::vector<uint8_t>(loaded.begin() + 60, loaded.end()));
    EXPECT_EQ(TextAt(again, 28, 20), "Bridges.exp");
}

TEST(FrontEndFlowTest, TheLastBridgePassedShowsTheLevelCompleteScreenThenTheTitle) {
    ScratchDirectory dir;
    CopyData(dir);
    const int32_t last = 19;
    // The level is wider than the screen: it is built zoomed out.
    std::vector<ReferenceStroke> strokes = ReferenceStrokes(dir, "Bridges.exp", last, true);
    ASSERT_FALSE(strokes.empty());

    Script s;
    s.Tap(kBriefingStart);
    s.Tap(kZoomOut);
    Build(s, strokes);
    s.Shot("built.png");
    s.Tap(kTestButton);
    s.Wait(900);   // the train crosses within 30 seconds of game time
    s.Shot("result.png");
    s.Tap(kNextLevel);
    s.Shot("complete.png");
    s.Tap(kCompleteButton);
    s.Shot("title.png");
    s.Quit();
    ASSERT_EQ(RunGame(dir, s, "--pack Bridges.exp --level " + std::to_string(last)), 0) << dir.ReadText("err.txt");
    KeepShots(dir, "last-bridge");

    // Next level saved the construction of the level passed.
    std::vector<uint8_t> saved = dir.Read("player/Bridge19.grd");
    ASSERT_GE(saved.size(), 12u);
    EXPECT_EQ(S32At(saved, 0), 1000);
    EXPECT_EQ(S32At(saved, 12 + 8 * S32At(saved, 4)), (int32_t)strokes.size());

    // The level complete screen's heading: yellow text centred on (160, 14).
    Picture complete(dir.Path("complete.png"));
    EXPECT_GT(complete.CountColour(160 - 60, 14 - 9, 120, 18, 255, 255, 0), 0);
    EXPECT_FALSE(complete == Picture(dir.Path("result.png")));

    // Its button leads to the title, as after an English start.
    ScratchDirectory english;
    CopyData(english);
    english.Write("player/options.dat", OptionsFile(0));
    Script t;
    t.Tap(kIntroBackdrop);
    t.Shot("title.png");
    t.Quit();
    ASSERT_EQ(RunGame(english, t), 0) << english.ReadText("err.txt");
    EXPECT_TRUE(SameShot(dir, english, "title.png"));
}
