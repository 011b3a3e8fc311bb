// A level played end to end by the game binary, headless, from a stylus
// script: the briefing closed, the level's reference structure built stroke
// by stroke with the build tool, the test run, the result panel, and the next
// level. Every tap is aimed at the place the in-game display shows it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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


// The first bridge's script: the briefing closed, the strokes built, Test
// tapped at *testFrame, the result panel's next level tapped 900 frames on.
std::string FirstBridgeScript(const std::vector<ReferenceStroke>& strokes, int32_t* testFrame) {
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
    *testFrame = frame;
    line("tap 100 12");
    frame += 900;   // the train crosses within 30 seconds of game time
    line("shot result.png");
    frame += 1;
    line("tap 150 174");
    frame += 5;
    line("shot next.png");
    line("quit");
    return script;
}
}  // namespace

TEST(PlayLevelTest, TheFirstBridgeIsBuiltTestedPassedAndTheNextLevelOpens) {
    ScratchDirectory dir;
    std::filesystem::copy(kBuild + "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
    std::vector<ReferenceStroke> strokes = routes::ReferenceStrokes(dir, "Bridges.exp", 0);
    ASSERT_FALSE(strokes.empty());
    int32_t testFrame = 0;
    dir.Write("play.txt", FirstBridgeScript(strokes, &testFrame));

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

// A script's dump lines write the run's state in verify's JSON, at the run's
// own tick: the lines equal what verify prints for the structure the game
// saved, tick for tick. Outside a level a dump holds nulls.
TEST(PlayLevelTest, DumpLinesWriteWhatVerifyPrintsAtTheSameTicks) {
    ScratchDirectory dir;
    std::filesystem::copy(kBuild + "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
    std::vector<ReferenceStroke> strokes = routes::ReferenceStrokes(dir, "Bridges.exp", 0);
    ASSERT_FALSE(strokes.empty());
    int32_t testFrame = 0;
    std::string script = FirstBridgeScript(strokes, &testFrame);
    for (int32_t after : {1, 2, 40, 200}) script += std::to_string(testFrame + after) + " dump run.json\n";
    script += std::to_string(testFrame + 120) + " dump missing/run.json\n";
    dir.Write("play.txt", script);
    ASSERT_EQ(RunGame(dir, "--pack Bridges.exp --level 0 --script play.txt"), 0) << dir.ReadText("err.txt");
    // A file that cannot be written costs one line; the run goes on.
    EXPECT_NE(dir.ReadText("err.txt").find("beamset: cannot write dump 'missing/run.json' (script line " +
                                           std::to_string(std::count(script.begin(), script.end(), '\n')) + ")\n"),
              std::string::npos)
        << dir.ReadText("err.txt");
    ASSERT_TRUE(dir.Exists("player/Bridge0.grd"));

    std::string dumped = dir.ReadText("run.json");
    std::vector<std::string> lines;
    std::vector<int32_t> ticks;
    std::string verifyArgs;
    for (size_t at = 0; at < dumped.size();) {
        size_t end = dumped.find('\n', at);
        ASSERT_NE(end, std::string::npos) << dumped;
        lines.push_back(dumped.substr(at, end + 1 - at));
        const char* tick = "{\"tick\":";
        ASSERT_EQ(lines.back().rfind(tick, 0), 0u) << lines.back();
        ticks.push_back(std::atoi(lines.back().c_str() + std::strlen(tick)));
        verifyArgs += " --dump-at " + std::to_string(ticks.back());
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 4u);
    // The run moves on between the dumps, a tick a frame.
    EXPECT_TRUE(ticks[0] < ticks[1] && ticks[1] < ticks[2] && ticks[2] < ticks[3]) << dumped;
    EXPECT_EQ(ticks[3] - ticks[0], 200 - 1) << dumped;

    std::string command = "cd '" + dir.Path() + "' && '" + kBuild +
                          "/beamset-tools' verify --data data --pack Bridges.exp --level 0 --structure "
                          "player/Bridge0.grd" + verifyArgs + " > verify.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << dir.ReadText("verify.txt");
    std::string verified = dir.ReadText("verify.txt");
    std::string verifiedDumps;
    for (size_t at = 0; at < verified.size();) {
        size_t end = verified.find('\n', at);
        if (end == std::string::npos) end = verified.size() - 1;
        if (verified[at] == '{') verifiedDumps += verified.substr(at, end + 1 - at);
        at = end + 1;
    }
    // Every dump came before the verdict, so verify ran each of those ticks.
    EXPECT_EQ(dumped, verifiedDumps);

    // At the intro no level is in play.
    dir.Write("intro.txt", std::string("0 dump intro.json\n1 quit\n"));
    ASSERT_EQ(RunGame(dir, "--script intro.txt"), 0) << dir.ReadText("err.txt");
    EXPECT_EQ(dir.ReadText("intro.json"),
              "{\"tick\":null,\"step\":null,\"joints\":null,\"beams\":null,\"cars\":null,\"highest\":null,"
              "\"lowest\":null,\"average\":null}\n");
}
