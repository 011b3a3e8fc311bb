// The Bridges and Suspension packs compiled from content/levels: every
// level's reference structure passes a test run, an empty level fails, and a
// plain deck without bracing fails on every bridge level past the first few.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "files/FileWriter.h"
#include "game/Game.h"
#include "sim/Structure.h"
#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"
#include "world/Map.h"
#include "world/World.h"

namespace {
const int32_t kLevelsPerPack = 20;
// Short gaps that a plain deck may cross: the first levels teach the basics.
const int32_t kPlainDeckLevels = 3;

struct PackCase {
    const char* directory;   // under content/levels
    const char* pack;
    const char* stem;        // structure file names: stem + level + ".grd"
};
const PackCase kPacks[] = {
    {"bridges", "Bridges.exp", "Bridge"},
    {"suspension", "Suspension.exp", "Suspension"},
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.pack; }

std::string LastLine(const std::string& text) {
    size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

bool Passed(const ToolRun& run) { return run.status == 0 && LastLine(run.out).rfind("result=passed", 0) == 0; }

// One directory for the whole suite: the terrain pictures drawn by the tools,
// then both packs and their reference structures compiled from the sources.
class LevelPacks : public ::testing::TestWithParam<PackCase> {
protected:
    static void SetUpTestSuite() {
        dir = new ScratchDirectory;
        ToolRun art = RunTool("art-terrain " + Quoted(dir->Path("art")));
        ASSERT_EQ(art.status, 0) << art.err;
        std::filesystem::create_directories(dir->Path("reference"));
        for (const PackCase& c : kPacks) {
            std::vector<std::string> sources;
            std::string folder = std::string(BEAMSET_SOURCE_DIR) + "/content/levels/" + c.directory;
            for (const auto& e : std::filesystem::directory_iterator(folder)) {
                if (e.path().extension() == ".lvl") sources.push_back(e.path());
            }
            std::sort(sources.begin(), sources.end());
            std::string args = "levels";
            for (const std::string& s : sources) args += " " + Quoted(s);
            args += " -o " + Quoted(dir->Path(c.pack)) + " --pictures " + Quoted(dir->Path("art/terrain")) +
                    " --grd-dir " + Quoted(dir->Path("reference"));
            ToolRun run = RunTool(args);
            ASSERT_EQ(run.status, 0) << run.err;
        }
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    ToolRun Verify(int32_t level, const std::string& structure) {
        std::string args = "verify --data " + Quoted(dir->Path()) + " --pack " + GetParam().pack + " --level " +
                           std::to_string(level);
        if (!structure.empty()) args += " --structure " + Quoted(structure);
        return RunTool(args);
    }

    static ScratchDirectory* dir;
};
ScratchDirectory* LevelPacks::dir = nullptr;

// Writes the unbraced deck of every level: free joints on the line from the
// left bank to the right at even spacing of at most 36 pixels, joined by
// beams of the first compressible material the level allows. Returns the
// structure file of each level.
std::vector<std::string> WritePlainDecks(const ScratchDirectory& dir, const char* pack) {
    std::vector<std::string> files;
    Game* game = new Game;
    if (!game) return files;
    game->SetBaseDirectory(dir.Path().c_str());
    game->levelState = new LevelState(game);
    World* world = new World(game, kModeTrain, pack);
    for (int32_t level = 0; world && world->map && level < kLevelsPerPack; level++) {
        game->levelState->levelIndex = level;
        if (!world->map->Load()) break;
        Structure& s = *world->structure;
        Vec2 a = s.joints[0].homePos, b = s.joints[1].homePos;
        int32_t dx = (b.x - a.x) >> 9, dy = (b.y - a.y) >> 9;
        int32_t pieces = 1;
        while (pieces * pieces * 36 * 36 < dx * dx + dy * dy) pieces++;
        int32_t material = world->map->beamLimits[0] > 0 ? 0 : 1;
        int32_t previous = 0;
        for (int32_t i = 1; i <= pieces; i++) {
            int32_t next = i == pieces ? 1
                                       : s.AddJoint(Vec2{a.x + (int32_t)((int64_t)(b.x - a.x) * i / pieces),
                                                         a.y + (int32_t)((int64_t)(b.y - a.y) * i / pieces)});
            EXPECT_TRUE(s.AddBeam(previous, next, material)) << pack << " level " << level;
            previous = next;
        }
        std::string path = dir.Path(std::string("plain-") + pack + "-" + std::to_string(level) + ".grd");
        FileWriter writer(nullptr);
        if (writer.Open(path.c_str(), false)) {
            s.Write(writer);
            writer.Close();
            files.push_back(path);
        }
    }
    delete world;
    delete game;
    return files;
}
}

TEST_P(LevelPacks, EveryReferencePassesAndAnEmptyLevelFails) {
    const PackCase& c = GetParam();
    for (int32_t level = 0; level < kLevelsPerPack; level++) {
        std::string reference = dir->Path("reference/" + std::string(c.stem) + std::to_string(level) + ".grd");
        ASSERT_TRUE(dir->Exists("reference/" + std::string(c.stem) + std::to_string(level) + ".grd"))
            << c.pack << " level " << level << " has no reference structure";
        ToolRun run = Verify(level, reference);
        EXPECT_TRUE(Passed(run)) << c.pack << " level " << level << ": " << LastLine(run.out) << run.err;
        ToolRun empty = Verify(level, "");
        EXPECT_EQ(LastLine(empty.out).rfind("result=failed", 0), 0u)
            << c.pack << " level " << level << " empty: " << LastLine(empty.out) << empty.err;
    }
    // The pack ends after its twenty levels.
    EXPECT_EQ(Verify(kLevelsPerPack, "").status, 2) << c.pack;
}

// Only the bridge pack: hung decks are checked by their references.
class PlainDecks : public LevelPacks {};

TEST_P(PlainDecks, FailOnEveryBridgeLevelButTheFirst) {
    const PackCase& c = GetParam();
    std::vector<std::string> decks = WritePlainDecks(*dir, c.pack);
    ASSERT_EQ((int32_t)decks.size(), kLevelsPerPack);
    for (int32_t level = 0; level < kLevelsPerPack; level++) {
        ToolRun run = Verify(level, decks[level]);
        std::string verdict = LastLine(run.out);
        if (level < kPlainDeckLevels) {
            // The first gaps are short enough for a deck alone.
            EXPECT_TRUE(Passed(run)) << "level " << level << ": " << verdict << run.err;
        } else {
            EXPECT_EQ(verdict.rfind("result=failed", 0), 0u) << "level " << level << ": " << verdict << run.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bridges, PlainDecks, ::testing::Values(kPacks[0]),
                         [](const ::testing::TestParamInfo<PackCase>& info) { return std::string(info.param.directory); });
INSTANTIATE_TEST_SUITE_P(Packs, LevelPacks, ::testing::ValuesIn(kPacks),
                         [](const ::testing::TestParamInfo<PackCase>& info) { return std::string(info.param.directory); });
