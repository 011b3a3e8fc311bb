// A test run: the one place that starts a run, steps the structure and the
// train tick by tick, keeps the run's tick counter, its random stream and what
// each tick caused, and judges the run. Screens, the level checker, the soak
// and the tests all ask Judge(); nothing else decides whether a level passed.
//
// A verdict depends on the structure and the level alone: every run starts
// the train from its reset state, the wind follows the run's tick, passengers
// fall by the run's own random stream, and the tower is judged a fixed number
// of ticks after the start.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Random.h"
#include "world/RunEvents.h"

class World;

enum class RunState : uint8_t { kUndecided, kPassed, kFailed };

enum class RunReason : uint8_t {
    kRunning,         // no verdict yet
    kNotStarted,      // no run since the level was built or reset
    kTrainCrossed,    // passed: the last running car is past the right bank
    kTrainDerailed,   // failed: a car's middle left the rails
    kTargetReached,   // passed: the tower's top at or above the target line
    kTargetMissed,    // failed: the tower's top below it
    kTimedOut,        // undecided after kMaxTicks
};

// The stress figures and counts a verdict reports, as they were at its tick.
struct RunFigures {
    int32_t highest;
    int32_t lowest;
    int32_t average;
    int32_t broken;   // beams broken
    int32_t fallen;   // passengers fallen in this run
};

struct Verdict {
    RunState state;
    RunReason reason;
    int32_t tick;   // the run tick of the verdict; while undecided, the ticks run so far
    RunFigures figures;
};

class TestRun : public HeapObject {
public:
    static constexpr int32_t kMaxTicks = 1800;   // no verdict by then: undecided (a minute)
    static constexpr int32_t kTowerTicks = 250;   // the tower is judged this many ticks after the start
    static constexpr int32_t kStepsPerTick = 10;
    static constexpr int32_t kRandomSeed = 1;    // the run's stream starts here in every run

    explicit TestRun(World* world);

    // Starts a run of the structure as built: the structure's test, the train
    // from its reset state, the tick counter and the random stream from 0.
    void Start();
    // The structure was reset or rebuilt: no run, no verdict.
    void Stop();
    // One tick of the run: ten steps of the structure and the train, the
    // wind, the stress evaluation, then the verdict if it is due.
    void Tick();
    // Ticks the world while no run goes on: the train idles on its bank.
    void Idle();
    // The wind of the run's current tick: the tower's swings with the run's
    // own time, 33 ms a tick; none in the train modes.
    void UpdateWind();
    Verdict Judge() const;
    // Judges the run as it stands, once it has no verdict yet; the tick does
    // this after its steps (tests call it on a train they placed). A train
    // that has crossed brakes from then on.
    void Decide();
    // The tower's rule, for its target line while building and testing.
    bool TargetReached() const;
    bool Running() const;

    World* world;
    int32_t tick = 0;
    uint8_t started = 0;
    Verdict verdict = {};
    int32_t firstBroken = -1;   // the first beam to break in this run
    int32_t firstBrokenTick = -1;   // the run tick it broke at: 0 at the start, else the tick whose evaluation broke it
    int32_t topAtVerdict = 0;   // the tower: its top edge (world y) when it was judged
    int32_t fallenAtStart = 0;
    Random random;
    RunEvents events;   // what the ticks since the World last took them caused

private:
    void TakeStructureSounds();
    void NoteFirstBroken();
    RunFigures Figures() const;
};
