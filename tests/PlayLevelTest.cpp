// A level played end to end by the game binary, headless, from a stylus
// script: the briefing closed, the level's reference structure built stroke
// by stroke with the build tool, the test run, the result panel, and the next
// level. Every tap is aimed at the place the in-game display shows it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/FrontEndRoutes.h"
#include "tests/ScratchDirectory.h"

namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;

int RunGame(const ScratchDirectory& dir, const std::string& arguments) {
    std::string command = "cd '" + dir.Path() + "' && '" + kBuild + "/beamset' --headless --data data --user-dir player " + arguments +
                          " > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(PlayLevelTest, TheFirstBridgeIsBuiltTestedPassedAndTheNextLevelOpens) {
    ScratchDirectory dir;
    std::filesystem::copy(kBuild + "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
    std::vector<ReferenceStroke> strokes = routes::ReferenceStrokes(dir, "Bridges.exp", 0);
    ASSERT_FALSE(strokes.empty());

    // The briefing's start label is right-aligned at (296, 186); the material
    // box at (275, 34), 32 x 32, steps through the materials; the test button
    // is centred on x 100 from y 2; the next-level label of the result panel
    // is right-aligned at (160, 166).
    std::string script;
    int32_t frame = 5;
    auto line = [&](const std::string& text) { script += std::to_string(frame) + " " + text + "\n"; };
    line("shot briefing.png");
    frame += 1;
    line("tap 280 194");
    frame += 3;
    int32_t material = 0;
    for (const ReferenceStroke& s : strokes) {
        while (material != s.material) {
            line("tap 291 50");
            frame += 3;
            material = (material + 1) % 3;
        }
        line("down " + std::to_string(s.from.x) + " " + std::to_string(s.from.y));
        frame += 1;
        line("move " + std::to_string(s.to.x) + " " + std::to_string(s.to.y));
        frame += 1;
        line("up " + std::to_string(s.to.x) + " " + std::to_string(s.to.y));
        frame += 2;
    }
    line("shot built.png");
    frame += 1;
    line("tap 100 12");
    frame += 900;   // the train crosses within 30 seconds of game time
    line("shot result.png");
    frame += 1;
    line("tap 150 174");
    frame += 5;
    line("shot next.png");
    line("quit");
    dir.Write("play.txt", script);

    ASSERT_EQ(RunGame(dir, "--pack Bridges.exp --level 0 --script play.txt"), 0) << dir.ReadText("err.txt");
    for (const char* shot : {"briefing.png", "built.png", "result.png", "next.png"}) {
        EXPECT_TRUE(dir.Exists(shot)) << shot;
    }
    // Next level saved the construction of the level just passed: the
    // reference's beams, as built by the strokes.
    std::vector<uint8_t> saved = dir.Read("player/Bridge0.grd");
    ASSERT_GE(saved.size(), 16u);
    EXPECT_EQ(saved[0] | saved[1] << 8, 1000);
    size_t joints = saved[4] | saved[5] << 8;
    size_t beamsAt = 12 + 8 * joints;
    ASSERT_GE(saved.size(), beamsAt + 4);
    EXPECT_EQ((size_t)(saved[beamsAt] | saved[beamsAt + 1] << 8), strokes.size());

    // The same script gives the same pictures.
    std::vector<uint8_t> result = dir.Read("result.png");
    std::filesystem::remove(dir.Path("player/Bridge0.grd"));
    ASSERT_EQ(RunGame(dir, "--pack Bridges.exp --level 0 --script play.txt"), 0) << dir.ReadText("err.txt");
    EXPECT_TRUE(dir.Read("result.png") == result);
}
