// The test run: start, tick, verdict.
#include "world/TestRun.h"

#include "sim/MathTables.h"
#include "sim/Structure.h"
#include "world/Map.h"
#include "world/Train.h"
#include "world/World.h"
#include "world/WorldContext.h"

TestRun::TestRun(World* world) : world(world) {
    events.Clear();
    verdict = Verdict{RunState::kUndecided, RunReason::kNotStarted, 0, {0, 100, 0, 0, 0}};
}

bool TestRun::Running() const { return started && world->structure && world->structure->simulating; }

void TestRun::Start() {
    Structure* structure = world->structure;
    Train* train = world->train;
    if (!structure) return;
    tick = 0;
    started = 1;
    firstBroken = -1;
    firstBrokenTick = -1;
    topAtVerdict = 0;
    // A generator of the run's own: the scenery's numbers, drawn between
    // the run's ticks, must not change what the run draws.
    random.SeedOwnStream(kRandomSeed);
    // The wind of a fresh level: a tick's steps feel the wind of the tick before.
    structure->wind = 0;
    if (train) {
        // Whatever the train did while the player built does not carry over.
        train->Reset();
        train->chuffPhase = 0;
        train->smokePhase = 0;
        fallenAtStart = train->fallenCount;
    }
    structure->StartTest();
    if (train) train->Start();
    TakeStructureSounds();
    NoteFirstBroken();   // a beam too long breaks at the start
    verdict = Verdict{RunState::kUndecided, RunReason::kRunning, 0, Figures()};
}

void TestRun::Stop() {
    started = 0;
    tick = 0;
    firstBroken = -1;
    firstBrokenTick = -1;
    topAtVerdict = 0;
}

void TestRun::Tick() {
    Structure* structure = world->structure;
    Train* train = world->train;
    if (!structure) return;
    structure->quakeAmplitude = world->map ? world->map->quakeAmplitude : 0;
    for (int32_t i = 0; i < kStepsPerTick; i++) {
        structure->Step();
        if (train) train->Step();
    }
    UpdateWind();
    structure->Evaluate();
    TakeStructureSounds();
    tick++;
    NoteFirstBroken();
    if (verdict.state == RunState::kUndecided && verdict.reason != RunReason::kTimedOut) Decide();
}

void TestRun::Idle() {
    if (!world->train) return;
    for (int32_t i = 0; i < kStepsPerTick; i++) world->train->Step();
}

// The bridge screen's order: a derailment first, then the crossing.
void TestRun::Decide() {
    Train* train = world->train;
    RunReason reason = RunReason::kRunning;
    if (world->mode == kModeTrain) {
        // A train level without its train (it could not be made) never
        // decides: it runs out of time like any other undecided run.
        if (train && train->HasFailed())
            reason = RunReason::kTrainDerailed;
        else if (train && train->HasPassed())
            reason = RunReason::kTrainCrossed;
    } else if (tick >= kTowerTicks) {
        reason = TargetReached() ? RunReason::kTargetReached : RunReason::kTargetMissed;
        // How far it missed is told from the top as judged.
        if (world->structure) world->structure->Bounds(nullptr, &topAtVerdict, nullptr, nullptr);
    }
    if (reason == RunReason::kRunning) {
        verdict.tick = tick;
        verdict.figures = Figures();
        if (tick >= kMaxTicks) verdict.reason = RunReason::kTimedOut;
        return;
    }
    const bool passed = reason == RunReason::kTrainCrossed || reason == RunReason::kTargetReached;
    verdict = Verdict{passed ? RunState::kPassed : RunState::kFailed, reason, tick, Figures()};
    // A train that has crossed brakes.
    if (train && reason == RunReason::kTrainCrossed) train->active = 0;
}

void TestRun::UpdateWind() {
    Structure* structure = world->structure;
    MathTables* tables = world->application ? world->application->Tables() : nullptr;
    if (!structure) return;
    if (world->mode == kModeTrain || !tables) {
        structure->wind = 0;
        return;
    }
    const uint32_t ms = (uint32_t)tick * (uint32_t)World::kTickMs;
    structure->wind = tables->SineTable[(ms >> 2) & 1023] >> 4;
}

Verdict TestRun::Judge() const {
    if (!started) return Verdict{RunState::kUndecided, RunReason::kNotStarted, 0, {0, 100, 0, 0, 0}};
    return verdict;
}

bool TestRun::TargetReached() const {
    if (!world->structure || !world->map) return false;
    int32_t top;
    world->structure->Bounds(nullptr, &top, nullptr, nullptr);
    return world->map->targetLevel >= top;
}

RunFigures TestRun::Figures() const {
    const Structure& s = *world->structure;
    int32_t broken = 0;
    for (uint32_t i = 0; i < s.beamCount; i++) broken += s.beams[i].broken ? 1 : 0;
    const int32_t fallen = world->train ? world->train->fallenCount - fallenAtStart : 0;
    return RunFigures{s.highestPercent, s.lowestPeak, s.bestAverage, broken, fallen};
}

// Beams break only in the evaluation, in table order: the first broken beam
// in the table is the first to have broken.
void TestRun::NoteFirstBroken() {
    if (firstBroken >= 0) return;
    const Structure& s = *world->structure;
    for (uint32_t b = 0; b < s.beamCount; b++) {
        if (!s.beams[b].broken) continue;
        firstBroken = (int32_t)b;
        firstBrokenTick = tick;
        events.firstBroken = firstBroken;
        return;
    }
}

void TestRun::TakeStructureSounds() {
    StructureSounds& owed = world->structure->sounds;
    events.cracks += owed.cracks;
    events.creaks += owed.creaks;
    events.releases += owed.releases;
    owed = StructureSounds{0, 0, 0};
}
