// Every shipped reference passes whichever way round its beams' ends are
// stored, and with room to spare. The step's rounding of a beam's extension
// is not symmetric in its two ends, so a reference that passes only with the
// ends its file happens to keep would fail for a player who draws the same
// shape. Each reference runs through the test run to its verdict with its
// ends as stored, all flipped, in the game's own order (EndsInOrder), and in
// sixteen seeded patterns; each run must pass with its highest load at most
// 83 % (ten twelfths of the breaking limit: one twelfth below the creak line
// of 91 % and two below breaking).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "files/FileReader.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "sim/Structure.h"
#include "world/GamePacks.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/TestRun.h"
#include "world/World.h"

namespace {
const int32_t kLevelsPerPack = 20;
const int32_t kHighestAllowed = 83;
const int32_t kSeededPatterns = 16;

// How a pattern sets each beam's ends. The seeded patterns flip beam i when
// bit 0 of the i-th output of std::mt19937 seeded with the pattern's number
// (1 to 16) is set: the same beams for every level, and the same on every
// machine (the engine's output is fixed by the standard).
struct EndPattern {
    enum Kind { kStored, kFlipped, kCanonical, kSeeded } kind;
    uint32_t seed;
    std::string Name() const {
        if (kind == kStored) return "as stored";
        if (kind == kFlipped) return "all flipped";
        if (kind == kCanonical) return "in the game's order";
        return "seed " + std::to_string(seed);
    }
};

std::vector<EndPattern> Patterns() {
    std::vector<EndPattern> patterns = {{EndPattern::kStored, 0}, {EndPattern::kFlipped, 0},
                                        {EndPattern::kCanonical, 0}};
    for (uint32_t seed = 1; seed <= (uint32_t)kSeededPatterns; seed++) patterns.push_back({EndPattern::kSeeded, seed});
    return patterns;
}

void SetEnds(Structure& s, const std::vector<std::pair<uint32_t, uint32_t>>& stored, const EndPattern& pattern) {
    std::mt19937 random(pattern.seed);
    for (uint32_t i = 0; i < s.beamCount; i++) {
        uint32_t a = stored[i].first, b = stored[i].second;
        bool flip = false;
        if (pattern.kind == EndPattern::kFlipped) flip = true;
        if (pattern.kind == EndPattern::kCanonical)
            flip = !Structure::EndsInOrder(s.joints[a].homePos, s.joints[b].homePos);
        if (pattern.kind == EndPattern::kSeeded) flip = (random() & 1) != 0;
        if (flip) std::swap(a, b);
        s.beams[i].jointA = a;
        s.beams[i].jointB = b;
    }
    // The rest lengths follow the ends' order, as they do in the game.
    s.Reset();
}

// The run through its home to the verdict, as the bridge and tower screens
// and verify run it.
Verdict RunToVerdict(World& world) {
    world.StartTest();
    TestRun& run = *world.run;
    Verdict verdict = run.Judge();
    while (verdict.state == RunState::kUndecided && verdict.reason != RunReason::kTimedOut) {
        run.Tick();
        run.events.Clear();
        verdict = run.Judge();
    }
    return verdict;
}

std::string Describe(const Verdict& v) {
    const char* state = v.state == RunState::kPassed ? "passed" : v.state == RunState::kFailed ? "failed" : "undecided";
    return std::string(state) + " at tick " + std::to_string(v.tick) + ", highest " + std::to_string(v.figures.highest) +
           ", broken " + std::to_string(v.figures.broken);
}
}  // namespace

TEST(ReferenceEndOrder, EveryReferencePassesWithItsBeamEndsEitherWayRound) {
    std::vector<uint16_t> pixels(320 * 240);
    Game* game = new Game;
    ASSERT_TRUE(game && game->surface);
    game->SetBaseDirectory(BEAMSET_BINARY_DIR "/data");
    game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
    game->levelState = new LevelState(game);
    const std::vector<EndPattern> patterns = Patterns();
    for (const GamePack& pack : kGamePacks) {
        for (int32_t level = 0; level < kLevelsPerPack; level++) {
            const std::string where = std::string(pack.packName) + " level " + std::to_string(level);
            char name[256];
            World::StructureFileName(pack.packName, level, name);
            const std::string file = std::string(BEAMSET_BINARY_DIR "/content/reference/") + name;
            game->levelState->levelIndex = level;
            World* world = new World(game, pack.mode, pack.packName);
            ASSERT_TRUE(world && world->structure && world->map && world->run) << where;
            game->world = world;
            FileReader reader(nullptr);
            ASSERT_TRUE(reader.Open(file.c_str(), false) && world->structure->Read(reader)) << where << ": " << file;
            reader.Close();
            Structure& s = *world->structure;
            ASSERT_GT(s.beamCount, 0u) << where;
            std::vector<std::pair<uint32_t, uint32_t>> stored;
            for (uint32_t i = 0; i < s.beamCount; i++) stored.emplace_back(s.beams[i].jointA, s.beams[i].jointB);
            for (const EndPattern& pattern : patterns) {
                SetEnds(s, stored, pattern);
                const Verdict v = RunToVerdict(*world);
                EXPECT_TRUE(v.state == RunState::kPassed && v.figures.highest <= kHighestAllowed)
                    << where << ", ends " << pattern.Name() << ": " << Describe(v);
            }
            game->world = nullptr;
            delete world;
        }
    }
    delete game;
}
