// Watching a test run: pause, five speeds, single ticks, and jumps anywhere
// on the run's timeline, backward through the run's keyframes.
//
// The World asks it once per clock tick how many of the run's ticks to play;
// the run itself knows nothing of it, so no control changes what a run
// decides. The timeline runs from tick 0 to kTicksAfterVerdict ticks after
// the verdict, or to TestRun::kMaxTicks without one; the run stops there.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "world/TestRun.h"

class World;
class RunKeyframes;

class RunWatch : public HeapObject {
public:
    static const int32_t kTicksAfterVerdict = 150;
    static const int32_t kSecondTicks = 30;
    // The longest timeline there is: a verdict on the last tick, then its tail.
    static const int32_t kLongestTimeline = TestRun::kMaxTicks + kTicksAfterVerdict;
    // A jump runs at most this many ticks a frame and goes on in the next.
    static const int32_t kJumpTicksPerFrame = 600;
    enum Speed : int32_t { kQuarter, kNormal, kDouble, kFourfold, kEightfold, kSpeedCount };

    explicit RunWatch(World* world);
    ~RunWatch();

    // The run has just started (tick 0): the controls come back to playing
    // at the normal speed and the keyframes are sized for the structure.
    void Begin();
    // The run was reset: keyframes freed, nothing to watch.
    void End();
    bool Active() const;

    // The timeline's last tick as far as the run has been seen: 150 ticks
    // after the verdict once one was reached, else TestRun::kMaxTicks.
    int32_t EndTick() const;
    // How many of the run's ticks this clock tick plays: none while paused,
    // held, jumping or at the timeline's end; otherwise by the speed.
    int32_t TicksThisClockTick();
    // After every tick of the run: the keyframe, how far the run has been
    // seen, and the verdict's and the first break's ticks when first reached.
    void NoteTick();
    // Whether the sounds of this clock tick's ticks are thinned to one of a kind.
    bool FastForward() const { return speed > kNormal; }

    void TogglePause();
    void SetSpeed(int32_t newSpeed);
    // One tick forward with its sounds, or back in silence; only while paused.
    void StepForward();
    void StepBack();
    // To a tick of the timeline (clamped to it); a jump that cannot finish
    // in this frame goes on in the next ones, and a new jump replaces it.
    void JumpTo(int32_t tick);
    void JumpBy(int32_t ticks);
    // Carries a jump on by at most kJumpTicksPerFrame ticks; true while one
    // is still under way.
    bool ContinueJump();
    bool Jumping() const { return target >= 0; }
    bool Paused() const { return paused || held; }
    bool Rewinding() const { return keyframes != nullptr; }
    // True once per run, the first time its verdict is shown: the applause
    // is not played again when the run is watched past the verdict again.
    bool FirstShowingOfVerdict();
    int32_t Tick() const;

    World* world;
    RunKeyframes* keyframes = nullptr;
    int32_t speed = kNormal;
    uint8_t paused = 0;
    uint8_t held = 0;          // a menu or another screen is over the run
    int32_t target = -1;       // the tick a jump under way goes to
    int32_t quarterCount = 0;  // clock ticks since the last tick at a quarter speed
    int32_t seen = 0;          // the furthest tick the run has reached
    int32_t decidedTick = -1;  // the verdict's tick, once the run has reached it
    int32_t brokeTick = -1;    // the first beam's break tick, once the run has reached it
    RunState decidedState = RunState::kUndecided;
    uint8_t verdictShown = 0;
    uint8_t noRewindSaid = 0;  // this level has said once that it cannot rewind

private:
    void SayNoRewind();
};
