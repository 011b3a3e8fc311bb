// The runs the jump benchmarks jump on: the level, the structure over it, the
// timeline run once, the worst tick, and the check that a jump there is exact.
#include "bench/RunJumps.h"

#include <cstring>

#include "base/Heap.h"
#include "files/FileReader.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "sim/Structure.h"
#include "world/GamePacks.h"
#include "world/LevelState.h"
#include "world/RunKeyframes.h"
#include "world/RunWatch.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/World.h"

const JumpCase kJumpCases[kJumpCaseCount] = {
    {"trestle", "full trestle + train (300 j, 200 b)", "Bridges.exp", 18, JumpCase::kFullTrestle},
    {"truss", "full 2-row truss, no train (300 j, 200 b)", "Bridges.exp", 18, JumpCase::kFullTruss},
    {"bridges18", "Bridges 18 reference + train", "Bridges.exp", 18, JumpCase::kReference},
    {"bridges0", "Bridges 0 reference + train", "Bridges.exp", 0, JumpCase::kReference},
    {"suspension19", "Suspension 19 reference + train", "Suspension.exp", 19, JumpCase::kReference},
};

const JumpCase* FindJumpCase(const char* id) {
    for (const JumpCase& c : kJumpCases) {
        if (std::strcmp(c.id, id) == 0) return &c;
    }
    return nullptr;
}

namespace {

constexpr int32_t Px(int32_t pixels) { return pixels * 512; }

// More clock ticks than any timeline has: a run that never reaches its end
// within them is a fault of the run, not a long wait.
const int32_t kTickLimit = 4 * RunWatch::kLongestTimeline;

int32_t Place(Structure& s, Vec2 at) {
    Joint& j = s.joints[s.jointCount];
    j = Joint{};
    j.displayPos = j.homePos = j.pos = j.forcePos = at;
    return (int32_t)s.jointCount++;
}

// Loose joints fill the table up to 300 in rows under the structure, as
// left-over joints would: they fall, but cost their per-joint work and
// their bytes in every keyframe.
void FillWithLooseJoints(Structure& s, Vec2 below) {
    for (int32_t i = 0; s.jointCount < (uint32_t)Structure::kMaxJoints; ++i)
        Place(s, Vec2{below.x + Px(8 * (i % 50)), below.y + Px(8 * (i / 50))});
}

// A deck of 100 panels of 32 pixels from the level's left bank, each inner
// deck joint on a 32-pixel post standing on an anchor, and a cable from the
// bank to the foot of the second post: 200 beams. The far bank (joint 1) is
// the deck's end, 3,200 pixels on, further than the train runs in 1,800
// ticks at its top speed (about 1.55 pixels a tick), so the train is on the
// deck, loading it, until the run times out undecided.
void BuildFullTrestle(Structure& s) {
    const int32_t kPanels = 100, kPanel = 32, kPost = 32;
    const Vec2 bank = s.joints[0].homePos;
    s.Clear();
    const int32_t left = Place(s, bank);
    const int32_t right = Place(s, Vec2{bank.x + Px(kPanels * kPanel), bank.y});
    int32_t foot[kPanels];
    for (int32_t k = 1; k < kPanels; ++k) foot[k] = Place(s, Vec2{bank.x + Px(k * kPanel), bank.y + Px(kPost)});
    s.anchorCount = s.jointCount;
    int32_t deck[kPanels + 1];
    deck[0] = left;
    deck[kPanels] = right;
    for (int32_t k = 1; k < kPanels; ++k) deck[k] = Place(s, Vec2{bank.x + Px(k * kPanel), bank.y});
    for (int32_t k = 0; k < kPanels; ++k) s.AddBeam(deck[k], deck[k + 1], 0);
    for (int32_t k = 1; k < kPanels; ++k) s.AddBeam(foot[k], deck[k], 0);
    s.AddBeam(left, foot[2], 2);
    FillWithLooseJoints(s, Vec2{bank.x, bank.y + Px(200)});
}

// The benchmark's 2-row truss (bench/PhysicsBench.cpp) from the level's left
// bank: 67 columns 16 pixels apart, top and bottom chords, an upright in every
// column and one diagonal, 200 beams, its four corners anchored.
void BuildFullTruss(Structure& s) {
    const int32_t kColumns = 67, kBay = 16;
    const int32_t last = kColumns - 1;
    const Vec2 bank = s.joints[0].homePos;
    s.Clear();
    auto at = [&](int32_t column, int32_t row) { return Vec2{bank.x + Px(column * kBay), bank.y + Px(row * kBay)}; };
    // Corners first (the anchors), then the inner columns.
    auto index = [&](int32_t column, int32_t row) {
        if (column == 0) return row;
        if (column == last) return 2 + row;
        return 4 + 2 * (column - 1) + row;
    };
    for (int32_t column : {0, last}) {
        Place(s, at(column, 0));
        Place(s, at(column, 1));
    }
    s.anchorCount = s.jointCount;
    for (int32_t column = 1; column < last; ++column) {
        Place(s, at(column, 0));
        Place(s, at(column, 1));
    }
    for (int32_t column = 0; column < last; ++column) {
        s.AddBeam(index(column, 0), index(column + 1, 0), 1);
        s.AddBeam(index(column, 1), index(column + 1, 1), 0);
    }
    for (int32_t column = 0; column < kColumns; ++column) s.AddBeam(index(column, 0), index(column, 1), 1);
    s.AddBeam(index(0, 0), index(1, 1), 1);
    FillWithLooseJoints(s, Vec2{bank.x, bank.y + Px(640)});
}

const char* StateName(RunState state) {
    if (state == RunState::kPassed) return "passed";
    if (state == RunState::kFailed) return "failed";
    return "undecided";
}

}  // namespace

JumpRun::JumpRun(const JumpCase& c, const std::string& data, const std::string& references)
    : build(c.build), pixels(320 * 240) {
    ProgramHeap().RestartHighWaterMark();
    const uint32_t before = ProgramHeap().BytesInUse();
    if (!Load(c, data, references) || !RunTheTimeline()) return;
    FindTheWorstTick();
    if (!JumpLandsOnThePlainRun()) return;
    figures.heapPeak = ProgramHeap().HighWaterMark() - before;
}

JumpRun::~JumpRun() {
    if (game) game->world = nullptr;
    delete world;
    delete game;
}

bool JumpRun::Load(const JumpCase& c, const std::string& data, const std::string& references) {
    GameMode mode = kModeTrain;
    if (!ModeOfPack(c.pack, &mode)) {
        problem = std::string("no pack ") + c.pack;
        return false;
    }
    game = new Game;
    if (!game || !game->surface) {
        problem = "no room for the game";
        return false;
    }
    game->SetBaseDirectory(data.c_str());
    game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
    game->levelState = new LevelState(game);
    if (!game->levelState) {
        problem = "no room for the level state";
        return false;
    }
    game->levelState->levelIndex = c.level;
    world = new World(game, mode, c.pack);
    if (!world || !world->structure || !world->map || !world->run || !world->watch) {
        problem = "no room for the world";
        return false;
    }
    game->world = world;
    if (world->structure->jointCount < 2) {
        problem = std::string(c.pack) + " level " + std::to_string(c.level) + " does not load from " + data +
                  " (build the game's data first)";
        return false;
    }
    Structure& s = *world->structure;
    if (c.build == JumpCase::kReference) {
        char name[256];
        World::StructureFileName(c.pack, c.level, name);
        const std::string file = references + "/" + name;
        FileReader reader(nullptr);
        if (!reader.Open(file.c_str(), false) || !s.Read(reader)) {
            problem = "the reference " + file + " does not load (build the game's data first)";
            return false;
        }
    } else {
        if (c.build == JumpCase::kFullTrestle) {
            BuildFullTrestle(s);
        } else {
            BuildFullTruss(s);
            // A train level without its train never decides: the run times out.
            delete world->train;
            world->train = nullptr;
        }
        if (s.jointCount != (uint32_t)Structure::kMaxJoints || s.beamCount != (uint32_t)Structure::kMaxBeams) {
            problem = "the structure does not fill the tables";
            return false;
        }
    }
    world->OnResetSimulation();
    return true;
}

// From the start to the timeline's end at the normal speed, every keyframe kept.
bool JumpRun::RunTheTimeline() {
    world->StartTest();
    RunWatch& watch = *world->watch;
    for (int32_t n = 0; n < kTickLimit && watch.Active() && watch.Tick() < watch.EndTick(); ++n) world->Tick();
    if (!watch.Active() || watch.Tick() != watch.EndTick()) {
        problem = "the run did not reach the end of its timeline";
        return false;
    }
    if (!watch.keyframes) {
        problem = "the run keeps no keyframes";
        return false;
    }
    // The full structures are there for the longest timeline: no verdict.
    const Verdict verdict = world->run->Judge();
    if (build != JumpCase::kReference && verdict.reason != RunReason::kTimedOut) {
        problem = std::string("the run ") + StateName(verdict.state) + " at tick " + std::to_string(verdict.tick) +
                  " instead of running out of time";
        return false;
    }
    return true;
}

void JumpRun::FindTheWorstTick() {
    const RunWatch& watch = *world->watch;
    const RunKeyframes& keyframes = *watch.keyframes;
    const Verdict verdict = world->run->Judge();
    figures.endTick = watch.EndTick();
    figures.interval = keyframes.interval;
    for (int32_t k = 0; k < RunKeyframes::kKeyframes; ++k) {
        const int32_t tick = k * keyframes.interval;
        if (tick <= figures.endTick && keyframes.KeyframeAtOrBefore(tick) == tick) figures.keptKeyframes++;
    }
    // The latest of the ticks with the most to replay.
    figures.replayTicks = -1;
    for (int32_t tick = 0; tick <= figures.endTick; ++tick) {
        const int32_t from = keyframes.KeyframeAtOrBefore(tick);
        if (from >= 0 && tick - from >= figures.replayTicks) {
            figures.worstTick = tick;
            figures.keyframeTick = from;
            figures.replayTicks = tick - from;
        }
    }
    figures.keyframeBytes = RunKeyframes::KeyframeBytes(*world, RunKeyframes::kObjectRoom);
    figures.capacity = keyframes.capacity;
    figures.used = keyframes.used;
    figures.verdict = StateName(verdict.state);
}

bool JumpRun::JumpAndWait(int32_t tick) {
    RunWatch& watch = *world->watch;
    watch.JumpTo(tick);
    for (int32_t n = 0; n < kTickLimit && watch.Jumping(); ++n) watch.ContinueJump();
    return !watch.Jumping() && watch.Tick() == tick;
}

// What a jump must restore: the joints, the train's points, the counters of
// the structure and the train, and the run's own random stream.
std::vector<int32_t> JumpRun::Snapshot() const {
    const Structure& s = *world->structure;
    std::vector<int32_t> state;
    auto add = [&](const void* data, size_t bytes) {
        const size_t at = state.size();
        state.resize(at + bytes / sizeof(int32_t));
        std::memcpy(&state[at], data, bytes);
    };
    add(s.joints, s.jointCount * sizeof(Joint));
    const int32_t counters[] = {world->run->tick, s.stepCount, s.highestPercent, s.lowestPeak, s.bestAverage};
    add(counters, sizeof counters);
    add(&world->run->random.own, sizeof world->run->random.own);
    if (const Train* train = world->train) {
        for (const Car& car : train->cars) {
            const Vec2 points[] = {car.rear, car.middle, car.front, car.rearVel, car.middleVel, car.frontVel};
            add(points, sizeof points);
        }
        const int32_t trainCounters[] = {train->stepCount, train->speed, train->odometer, train->fallenCount};
        add(trainCounters, sizeof trainCounters);
    }
    return state;
}

// The timeline again from the start, the state at the worst tick noted on the
// way; then from the end back to that tick by a jump, which must land on the
// same state.
bool JumpRun::JumpLandsOnThePlainRun() {
    RunWatch& watch = *world->watch;
    world->OnResetSimulation();
    world->StartTest();
    for (int32_t n = 0; n < kTickLimit && watch.Active() && watch.Tick() < figures.worstTick; ++n) world->Tick();
    if (watch.Tick() != figures.worstTick) {
        problem = "the second run did not reach the worst tick";
        return false;
    }
    const std::vector<int32_t> plain = Snapshot();
    for (int32_t n = 0; n < kTickLimit && watch.Active() && watch.Tick() < watch.EndTick(); ++n) world->Tick();
    if (!JumpAndWait(figures.worstTick)) {
        problem = "the jump to tick " + std::to_string(figures.worstTick) + " did not land there";
        return false;
    }
    if (Snapshot() != plain) {
        problem = "the jump to tick " + std::to_string(figures.worstTick) + " does not land on the plain run's state";
        return false;
    }
    if (!JumpAndWait(figures.endTick)) {
        problem = "the jump back to the end did not land there";
        return false;
    }
    return true;
}
