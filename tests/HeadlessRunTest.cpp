// The game binary end to end: scripted headless runs give the same PNGs every
// time, runs end with the designed status, bad input fails with one line, and
// a scripted mouse lights what it is over, as the player sees it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/PngPicture.h"
#include "tests/ScratchDirectory.h"

namespace {
const std::string kGame = std::string(BEAMSET_BINARY_DIR) + "/beamset";

// Runs the game with the arguments from inside dir; stderr goes to dir/err.txt.
int RunGame(const ScratchDirectory& dir, const std::string& arguments, const std::string& environment = "") {
    std::string command = "cd '" + dir.Path() + "' && " + environment + " '" + kGame + "' --user-dir player " +
                          arguments + " > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Width and height from a PNG's header, or 0 x 0.
void PngSize(const std::vector<uint8_t>& png, uint32_t* w, uint32_t* h) {
    *w = *h = 0;
    if (png.size() < 24 || png[1] != 'P' || png[12] != 'I') return;
    *w = (uint32_t)png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19];
    *h = (uint32_t)png[20] << 24 | png[21] << 16 | png[22] << 8 | png[23];
}
}

TEST(HeadlessRunTest, ScriptedRunsGiveIdenticalShots) {
    ScratchDirectory dir;
    std::filesystem::create_directories(dir.Path("data"));
    dir.Write("s.txt", std::string("0 tap 10 20\n2 down 300 200\n3 move 5 5\n4 up 5 5\n4 shot a.png\n6 shot b.png\n"
                                   "6 quit\n"));
    ASSERT_EQ(RunGame(dir, "--headless --data data --script s.txt"), 0) << dir.ReadText("err.txt");
    std::vector<uint8_t> firstA = dir.Read("a.png"), firstB = dir.Read("b.png");
    ASSERT_EQ(RunGame(dir, "--headless --data data --script s.txt"), 0) << dir.ReadText("err.txt");
    EXPECT_TRUE(dir.Read("a.png") == firstA);
    EXPECT_TRUE(dir.Read("b.png") == firstB);
    uint32_t w, h;
    PngSize(firstA, &w, &h);
    EXPECT_EQ(w, 320u);   // the landscape picture the player sees
    EXPECT_EQ(h, 240u);
}

TEST(HeadlessRunTest, EndsAndFailsWithTheRightStatus) {
    ScratchDirectory dir;
    std::filesystem::create_directories(dir.Path("data"));
    dir.Write("bad.txt", std::string("0 tap 1 1\n# fine so far\n3 tap 400 10\n"));
    struct Case {
        std::string arguments;
        std::string environment;
        int status;
        std::string stderrHas;
    } cases[] = {
        {"--headless --data data --frames 5", "", 0, ""},
        {"--headless --data data --frames 0", "", 0, ""},
        {"--headless --data data --script bad.txt", "", 2, "line 3: coordinates out of range"},
        {"--headless --data data --script missing.txt", "", 2, "missing.txt"},
        {"--headless --wobble", "", 2, "usage: beamset"},
        {"--headless --data nowhere --frames 1", "", 2, "nowhere"},
        // A window without a display says so and stops.
        {"--data data --frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", 1,
         "no display; use --headless"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunGame(dir, c.arguments, c.environment), c.status) << c.arguments;
        std::string err = dir.ReadText("err.txt");
        if (!c.stderrHas.empty()) {
            EXPECT_NE(err.find(c.stderrHas), std::string::npos) << c.arguments << ": " << err;
        }
    }
}

// Both print on stdout and stop before any window, data or player directory.
TEST(HeadlessRunTest, HelpAndVersionPrintAndExitZero) {
    ScratchDirectory dir;
    EXPECT_EQ(RunGame(dir, "--help --data nowhere"), 0);
    EXPECT_NE(dir.ReadText("out.txt").find("usage: beamset"), std::string::npos);
    EXPECT_NE(dir.ReadText("out.txt").find("--user-dir DIR"), std::string::npos);
    EXPECT_EQ(dir.ReadText("err.txt"), "");
    EXPECT_EQ(RunGame(dir, "--version"), 0);
    EXPECT_EQ(dir.ReadText("out.txt").rfind("beamset ", 0), 0u) << dir.ReadText("out.txt");
    EXPECT_EQ(dir.ReadText("err.txt"), "");
    EXPECT_FALSE(dir.Exists("player"));
}

// Starting straight in a level checks the pack and the index against the data
// before anything opens; the real packs come from the build.
TEST(HeadlessRunTest, StartsInALevelOrRefusesWithOneLine) {
    ScratchDirectory dir;
    const std::string data = std::string(BEAMSET_BINARY_DIR) + "/data";
    std::filesystem::create_directories(dir.Path("empty"));
    dir.Write("empty/Bridges.exp", std::string("\x66\0\0\0", 4));   // a header cut short
    struct Case {
        std::string arguments;
        int status;
        std::string stderrHas;
        bool oneLine = true;   // a malformed command line adds the usage line
    } cases[] = {
        {"--pack Bridges.exp --level 0", 0, ""},
        {"--pack Towers.exp --level 19", 0, ""},
        {"--pack Suspension.exp --level 5", 0, ""},
        {"--pack Towers.exp --level 20", 2, "'Towers.exp' has levels 0 to 19"},
        {"--pack Castles.exp --level 0", 2, "unknown level pack 'Castles.exp'"},
        {"--pack ../data/Bridges.exp --level 0", 2, "unknown level pack"},
        {"--level 2", 2, "--level needs --pack", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunGame(dir, "--headless --frames 2 --data '" + data + "' " + c.arguments), c.status)
            << c.arguments;
        std::string err = dir.ReadText("err.txt");
        if (c.stderrHas.empty()) {
            EXPECT_EQ(err, "") << c.arguments;
        } else {
            EXPECT_NE(err.find(c.stderrHas), std::string::npos) << c.arguments << ": " << err;
            if (c.oneLine) {
                EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
            }
        }
    }
    EXPECT_EQ(RunGame(dir, "--headless --frames 2 --data empty --pack Bridges.exp --level 0"), 2);
    EXPECT_NE(dir.ReadText("err.txt").find("cannot read"), std::string::npos);
}

TEST(HeadlessRunTest, ScriptsAlsoDriveTheWindowBackend) {
    ScratchDirectory dir;
    std::filesystem::create_directories(dir.Path("data"));
    dir.Write("s.txt", std::string("0 tap 100 100\n1 shot w.png\n2 quit\n"));
    ASSERT_EQ(RunGame(dir, "--data data --script s.txt", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"), 0)
        << dir.ReadText("err.txt");
    uint32_t w, h;
    PngSize(dir.Read("w.png"), &w, &h);
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 240u);
}

namespace {
// Whether every pixel that differs between the two shots lies in the
// rectangle, and some does.
bool DiffersOnlyIn(const PngPicture& a, const PngPicture& b, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!a.Loaded() || !b.Loaded() || a.width != b.width || a.height != b.height) return false;
    bool differs = false;
    for (int32_t j = 0; j < a.height; j++) {
        for (int32_t i = 0; i < a.width; i++) {
            const uint8_t *p = a.At(i, j), *q = b.At(i, j);
            if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) continue;
            if (i < x || i >= x + w || j < y || j >= y + h) return false;
            differs = true;
        }
    }
    return differs;
}
}  // namespace

// "hover" lines light the button under the mouse where the player sees it,
// upright and with the display upside down (the title's play button, 100 x
// 22 at (169, 149) upright); "hover off" and a press elsewhere put it out,
// and it stays out after the lift until the mouse moves. In a level the
// in-game screen's buttons light the same way (zoom in, 16 x 16 at (20, 2)).
TEST(HeadlessRunTest, HoverLinesLightTheButtonUnderTheMouse) {
    const std::string data = std::string(BEAMSET_BINARY_DIR) + "/data";
    for (int32_t upsideDown : {0, 1}) {
        SCOPED_TRACE(upsideDown ? "upside down" : "upright");
        ScratchDirectory dir;
        // Options 102: reserved, both volumes, the flag, English.
        const uint8_t options[24] = {0x66, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 6, 0, 0, 0, (uint8_t)upsideDown};
        dir.Write("player/options.dat", std::vector<uint8_t>(options, options + 24));
        auto seen = [&](int32_t x, int32_t y) {
            return upsideDown ? std::to_string(319 - x) + " " + std::to_string(239 - y)
                              : std::to_string(x) + " " + std::to_string(y);
        };
        dir.Write("s.txt", "5 tap 160 120\n20 shot plain.png\n"
                           "21 hover " + seen(219, 160) + "\n21 shot lit.png\n"
                           "22 hover off\n22 shot off.png\n"
                           "23 hover " + seen(219, 160) + "\n24 down " + seen(20, 20) + "\n24 shot held.png\n"
                           "25 up " + seen(20, 20) + "\n25 shot lifted.png\n26 quit\n");
        ASSERT_EQ(RunGame(dir, "--headless --data '" + data + "' --script s.txt"), 0) << dir.ReadText("err.txt");
        PngPicture plain(dir.Path("plain.png"));
        int32_t x = upsideDown ? 320 - 169 - 100 : 169, y = upsideDown ? 240 - 149 - 22 : 149;
        EXPECT_TRUE(DiffersOnlyIn(plain, PngPicture(dir.Path("lit.png")), x, y, 100, 22));
        for (const char* shot : {"off.png", "held.png", "lifted.png"}) {
            EXPECT_TRUE(PngPicture(dir.Path(shot)) == plain) << shot;
        }
    }

    // The level moves on between frames (clouds, birds), so only the ring
    // just outside the button is looked at: white all round while lit.
    ScratchDirectory dir;
    dir.Write("s.txt", std::string("5 tap 294 194\n15 shot plain.png\n16 hover 28 10\n16 shot lit.png\n17 quit\n"));
    ASSERT_EQ(RunGame(dir, "--headless --data '" + data + "' --pack Bridges.exp --level 0 --script s.txt"), 0)
        << dir.ReadText("err.txt");
    auto whiteRing = [](const PngPicture& p) {
        int32_t n = 0;
        for (int32_t i = 0; i < 18; i++) {
            for (const uint8_t* q : {p.At(19 + i, 1), p.At(19 + i, 18), p.At(19, 1 + i), p.At(36, 1 + i)}) {
                n += q[0] == 255 && q[1] == 255 && q[2] == 255;
            }
        }
        return n;
    };
    PngPicture plain(dir.Path("plain.png")), lit(dir.Path("lit.png"));
    ASSERT_TRUE(plain.Loaded() && lit.Loaded());
    EXPECT_EQ(whiteRing(lit), 4 * 18);
    EXPECT_LT(whiteRing(plain), 4 * 18 / 2);
}
