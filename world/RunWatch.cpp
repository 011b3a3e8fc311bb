// Watching a test run: the speeds, the pause, single ticks and jumps.
#include "world/RunWatch.h"

#include "files/TextIds.h"
#include "ui/HintLabel.h"
#include "ui/ScreenManager.h"
#include "world/RunKeyframes.h"
#include "world/World.h"
#include "world/WorldContext.h"

namespace {
// Ticks per clock tick at each speed; the quarter speed plays one tick
// every fourth clock tick.
const int32_t kTicksPerClockTick[RunWatch::kSpeedCount] = {0, 1, 2, 4, 8};
const int32_t kHintY = 200;   // the message sits just above the run controls
}  // namespace

RunWatch::RunWatch(World* world) : world(world) {}

RunWatch::~RunWatch() { delete keyframes; }

bool RunWatch::Active() const { return world && world->run && world->run->Running(); }

int32_t RunWatch::Tick() const { return world && world->run ? world->run->tick : 0; }

void RunWatch::Begin() {
    speed = kNormal;
    paused = 0;
    target = -1;
    quarterCount = 0;
    seen = 0;
    decidedTick = -1;
    brokeTick = -1;
    decidedState = RunState::kUndecided;
    verdictShown = 0;
    if (!keyframes) keyframes = new RunKeyframes;
    if (keyframes && !keyframes->Begin(*world, kLongestTimeline)) {
        delete keyframes;
        keyframes = nullptr;
    }
    if (!keyframes && world->application) world->application->Log("RunWatch: no room in the heap to rewind this run");
    NoteTick();
}

void RunWatch::End() {
    delete keyframes;
    keyframes = nullptr;
    target = -1;
    seen = 0;
    decidedTick = -1;
    brokeTick = -1;
}

int32_t RunWatch::EndTick() const {
    return decidedTick >= 0 ? decidedTick + kTicksAfterVerdict : TestRun::kMaxTicks;
}

int32_t RunWatch::TicksThisClockTick() {
    if (!Active() || Paused() || Jumping()) return 0;
    int32_t n = kTicksPerClockTick[speed];
    if (speed == kQuarter) {
        quarterCount = (quarterCount + 1) & 3;
        n = quarterCount == 0 ? 1 : 0;
    }
    const int32_t left = EndTick() - Tick();
    if (n > left) n = left > 0 ? left : 0;
    return n;
}

void RunWatch::NoteTick() {
    const TestRun* run = world ? world->run : nullptr;
    if (!run) return;
    if (keyframes) keyframes->Note(*world);
    if (run->tick > seen) seen = run->tick;
    if (decidedTick < 0 && run->verdict.state != RunState::kUndecided) {
        decidedTick = run->verdict.tick;
        decidedState = run->verdict.state;
    }
    if (brokeTick < 0 && run->firstBrokenTick >= 0) brokeTick = run->firstBrokenTick;
}

void RunWatch::TogglePause() {
    if (!Active()) return;
    paused = !paused;
}

void RunWatch::SetSpeed(int32_t newSpeed) {
    if (!Active() || newSpeed < 0 || newSpeed >= kSpeedCount) return;
    speed = newSpeed;
    quarterCount = 0;
}

void RunWatch::StepForward() {
    if (!Active() || !paused || Jumping() || Tick() >= EndTick()) return;
    world->RunTick(true);
    world->PlayOwedSounds(false);
}

void RunWatch::StepBack() {
    if (!Active() || !paused) return;
    JumpTo((Jumping() ? target : Tick()) - 1);
}

void RunWatch::JumpBy(int32_t ticks) {
    if (!Active()) return;
    // Steps from where a jump under way is going, so held keys add up.
    JumpTo((Jumping() ? target : Tick()) + ticks);
}

void RunWatch::JumpTo(int32_t tick) {
    if (!Active()) return;
    const int32_t end = EndTick();
    if (tick > end) tick = end;
    if (tick < 0) tick = 0;
    if (tick < Tick() && !keyframes) {
        SayNoRewind();
        return;
    }
    target = tick;
    ContinueJump();
}

bool RunWatch::ContinueJump() {
    if (target < 0 || !Active()) {
        target = -1;
        return false;
    }
    // A menu or a screen over the run holds a jump under way as it holds the run.
    if (held) return true;
    const int32_t now = Tick();
    // Back, or forward past a keyframe: from the latest keyframe at or before the target.
    const int32_t from = keyframes ? keyframes->KeyframeAtOrBefore(target) : -1;
    if (target < now || from > now) {
        if (!keyframes || !keyframes->Restore(*world, target)) {
            target = -1;
            return false;
        }
    }
    for (int32_t budget = kJumpTicksPerFrame; budget > 0 && Tick() < target && Tick() < EndTick() && Active(); budget--)
        world->RunTick(false);
    if (Tick() >= target || Tick() >= EndTick() || !Active()) target = -1;
    return target >= 0;
}

bool RunWatch::FirstShowingOfVerdict() {
    if (verdictShown) return false;
    verdictShown = 1;
    return true;
}

void RunWatch::SayNoRewind() {
    if (noRewindSaid) return;
    noRewindSaid = 1;
    WorldContext* game = world ? world->application : nullptr;
    if (game && game->Screens() && game->Screens()->Hint()) game->Screens()->Hint()->Show(kTextNoRewind, Point{8, kHintY});
}
