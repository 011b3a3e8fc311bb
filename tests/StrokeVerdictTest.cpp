// Every reference built in the game stroke by stroke, once drawn from each
// beam's first end and once from its second wherever the player could, and
// tested after different waits (the train idles on its bank meanwhile): each
// run's verdict, its tick and its figures are what `verify` prints for the
// structure file the game saves of that building. Drawn in the order a player
// draws, every reference is built whole and passes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/GameShell.h"
#include "game/ReferenceStrokes.h"
#include "platform/InstallPath.h"
#include "platform/PortraitView.h"
#include "platform/UserDir.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/ingame/BridgeScreen.h"
#include "screens/ingame/TowerScreen.h"
#include "sim/Structure.h"
#include "tests/ScratchDirectory.h"
#include "tests/ShellStylus.h"
#include "world/GamePacks.h"
#include "world/TestRun.h"
#include "world/World.h"

namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;
const int32_t kLevels = 20;

// Landscape points of the in-game controls: the briefing's start label, right
// aligned at (296, 186) in the large font; the zoom-out button at (38, 2), 16
// pixels square; the test button (the stop button in a run) centred on x 100
// from y 2, 22 high; the material box at (275, 34), 32 square.
const Point kBriefingStart = {296 - 2, 186 + 8};
const Point kZoomOut = {38 + 8, 2 + 8};
const Point kTestButton = {100, 2 + 11};
const Point kMaterialBox = {275 + 16, 34 + 16};

struct RunSeen {
    std::string result;   // verify's last line, rebuilt from the game's verdict
    std::string file;     // the structure file the game saved before the run
};

const char* StateName(RunState state) {
    if (state == RunState::kPassed) return "passed";
    if (state == RunState::kFailed) return "failed";
    return "undecided";
}

// The player's side of one session: frames, taps and strokes through the shell
// as the platform delivers them (portrait window points).
class Player {
public:
    explicit Player(GameShell* shell) : shell(shell) {}
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; i++) shell->OnFrame();
    }
    void Down(Point p) { ShellStylusDown(shell, p); }
    void Move(Point p) { ShellStylusMove(shell, p); }
    void Up(Point p) { ShellStylusUp(shell, p); }
    void Tap(Point p) {
        Down(p);
        Frames(1);
        Up(p);
        Frames(2);
    }

private:
    GameShell* shell;
};

bool BriefingShowing(const World* world) {
    if (!world->screen) return false;
    if (world->mode == kModeTower) return static_cast<const TowerScreen*>(world->screen)->briefingShown != 0;
    return static_cast<const BridgeScreen*>(world->screen)->briefingShown != 0;
}

// Builds the plan in a fresh session of the level, then for each wait: idles
// that many frames, presses Test, plays frames until the verdict, and stops
// the run. The structure file is saved once the building is done.
std::vector<RunSeen> PlayInTheGame(const ScratchDirectory& dir, const char* pack, int32_t level,
                                   const ReferenceStrokePlan& plan, const std::vector<int32_t>& waits,
                                   std::string* failure, uint32_t* builtBeams = nullptr) {
    std::vector<RunSeen> seen;
    GameMode mode = kModeTrain;
    ModeOfPack(pack, &mode);
    LevelStart start = {pack, mode, level};
    HeadlessBackend backend(-1, nullptr);
    SetPlatformBackend(&backend);
    SetInstallPathOverride((kBuild + "/data").c_str());
    SetUserDirectory(dir.Path().c_str());
    {
        GameShell shell;
        shell.applicationId = GameShell::kApplicationId;
        shell.levelStart = &start;
        if (!shell.StartUp() || !gGame || !gGame->world || !gGame->world->structure) {
            *failure = std::string("the level did not start: ") + shell.startError;
        } else {
            Player player(&shell);
            World* world = gGame->world;
            player.Frames(3);
            // A briefing of several pages turns a page per tap on the same label.
            for (int32_t page = 0; page < 8 && BriefingShowing(world); page++) player.Tap(kBriefingStart);
            if (plan.zoomedOut) player.Tap(kZoomOut);
            int32_t material = world->material;   // what the box shows: the first the level allows
            for (const ReferenceStroke& s : plan.strokes) {
                while (material != s.material) {
                    player.Tap(kMaterialBox);
                    material = (material + 1) % 3;
                }
                player.Down(s.from);
                player.Frames(1);
                player.Move(s.to);
                player.Frames(1);
                player.Up(s.to);
                player.Frames(1);
            }
            // Whether every stroke lands is the levels' own matter (the soak
            // reports it); the verdict must agree with verify's on whatever
            // the strokes built.
            if (builtBeams) *builtBeams = world->structure->beamCount;
            if (world->structure->beamCount != plan.strokes.size())
                std::printf("%s level %d: the strokes built %u of %zu beams\n", pack, level,
                            world->structure->beamCount, plan.strokes.size());
            if (world->structure->beamCount == 0) {
                *failure = "no beam was built";
            } else if (!world->SaveStructureFile()) {
                *failure = "the structure file was not saved";
            } else {
                char name[256];
                World::StructureFileName(pack, level, name);
                const std::string file = dir.Path(name);
                for (int32_t wait : waits) {
                    player.Frames(wait);
                    player.Tap(kTestButton);
                    Verdict verdict = world->run->Judge();
                    for (int32_t frame = 0; frame < TestRun::kMaxTicks + 10 && verdict.state == RunState::kUndecided;
                         frame++) {
                        player.Frames(1);
                        verdict = world->run->Judge();
                    }
                    const RunFigures& f = verdict.figures;
                    char line[256];
                    std::snprintf(line, sizeof line, "result=%s ticks=%d highest=%d lowest=%d average=%d broken=%d fallen=%d",
                                  StateName(verdict.state), verdict.tick, f.highest, f.lowest, f.average, f.broken,
                                  f.fallen);
                    seen.push_back({line, file});
                    player.Tap(kTestButton);   // stop: the structure as built again
                    if (world->IsSimulating()) {
                        *failure = "the stop button did not end the run";
                        break;
                    }
                }
            }
        }
        // The Game leaves its World to the heap at exit, as designed; sessions
        // share one heap here, so it goes now.
        if (gGame) {
            delete gGame->world;
            gGame->world = nullptr;
        }
        shell.OnDestroy();
    }
    SetUserDirectory(nullptr);
    SetInstallPathOverride(nullptr);
    SetPlatformBackend(nullptr);
    return seen;
}

// verify's last line for a structure file, without its step count (the
// game's run goes on stepping after the verdict).
std::string Verify(const ScratchDirectory& dir, const char* pack, int32_t level, const std::string& file) {
    const std::string out = dir.Path("verify.txt");
    std::string command = "'" + kBuild + "/beamset-tools' verify --data '" + kBuild + "/data' --pack " + pack +
                          " --level " + std::to_string(level) + " --structure '" + file + "' > '" + out + "' 2>&1";
    int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return "verify failed: " + dir.ReadText("verify.txt");
    std::string text = dir.ReadText("verify.txt");
    size_t at = text.rfind("result=");
    if (at == std::string::npos) return "no result line: " + text;
    std::string line = text.substr(at, text.find('\n', at) - at);
    size_t steps = line.find(" steps=");
    if (steps != std::string::npos) line.erase(steps, line.find(' ', steps + 1) - steps);
    return line;
}

class StrokeVerdictTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StrokeVerdictTest, EveryReferenceDrawnEitherWayAndTestedAnyTimeGetsVerifysVerdict) {
    const char* pack = GetParam();
    const std::string references = kBuild + "/content/reference";
    const std::string data = kBuild + "/data";
    for (int32_t level = 0; level < kLevels; level++) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(pack) + " level " + std::to_string(level) + (reversed ? ", reversed" : ""));
            ReferenceStrokePlan plan;
            std::string why;
            ReferenceStrokeOptions options;
            options.reversed = reversed;
            ASSERT_TRUE(PlanReferenceStrokes(data.c_str(), references.c_str(), pack, level, &plan, &why, options))
                << why;
            // Waits differ from level to level: from Test at once to more than
            // four seconds of the train idling on its bank. The second building
            // is tested twice, the second time after the first run was stopped.
            std::vector<int32_t> waits = {(level * 7 + (reversed ? 3 : 0)) % 23};
            if (reversed) waits.push_back(40 + level * 5);
            ScratchDirectory dir;
            std::string failure;
            std::vector<RunSeen> seen = PlayInTheGame(dir, pack, level, plan, waits, &failure);
            ASSERT_EQ(failure, "");
            ASSERT_EQ(seen.size(), waits.size());
            const std::string expected = Verify(dir, pack, level, seen[0].file);
            for (size_t i = 0; i < seen.size(); i++) EXPECT_EQ(seen[i].result, expected) << "after " << waits[i] << " frames";
        }
    }
}

// A player draws the deck first, from the banks outward, then the rest
// outward from the anchors: every reference drawn that way is built whole
// by the build tool's strokes alone, and passes its test.
TEST_P(StrokeVerdictTest, EveryReferenceDrawnInAPlayersOrderIsBuiltWholeAndPasses) {
    const char* pack = GetParam();
    const std::string references = kBuild + "/content/reference";
    const std::string data = kBuild + "/data";
    for (int32_t level = 0; level < kLevels; level++) {
        SCOPED_TRACE(std::string(pack) + " level " + std::to_string(level) + ", in a player's order");
        ReferenceStrokePlan plan;
        std::string why;
        ReferenceStrokeOptions options;
        options.playerOrder = true;
        ASSERT_TRUE(PlanReferenceStrokes(data.c_str(), references.c_str(), pack, level, &plan, &why, options)) << why;
        ScratchDirectory dir;
        std::string failure;
        uint32_t built = 0;
        std::vector<RunSeen> seen = PlayInTheGame(dir, pack, level, plan, {0}, &failure, &built);
        ASSERT_EQ(failure, "");
        EXPECT_EQ(built, plan.strokes.size());
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].result.rfind("result=passed ", 0), 0u) << seen[0].result;
    }
}

INSTANTIATE_TEST_SUITE_P(Packs, StrokeVerdictTest, ::testing::Values("Bridges.exp", "Towers.exp", "Suspension.exp"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });
}  // namespace
