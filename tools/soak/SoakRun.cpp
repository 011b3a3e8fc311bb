/*
 * Plays a list of steps into a running game by acting as its platform backend. FrameDone counts
 * the frame and calls Advance, which turns the steps that are due into stylus messages stamped
 * with a frame number; TakeMessage hands each one out once that frame has come. Some steps look at
 * the game's own state and are repeated until it is right. The run ends through a close request,
 * raised by the quit step, by a level that does not pass in time or by the frame limit.
 */
#include "tools/soak/SoakRun.h"

#include <cstdio>

#include "base/Heap.h"
#include "game/Game.h"
#include "platform/PortraitView.h"
#include "platform/Screenshot.h"
#include "screens/ingame/BridgeScreen.h"
#include "screens/ingame/TowerScreen.h"
#include "sim/Structure.h"
#include "world/Train.h"
#include "world/TestRun.h"
#include "world/World.h"

namespace {
// A briefing has a few pages; more taps than this means the label is missed.
const int32_t kMostBriefingTaps = 12;
}

SoakRun::SoakRun(const std::vector<SoakStep>& steps, int32_t frameLimit) : steps(steps), frameLimit(frameLimit) {
    ProgramHeap().RestartHighWaterMark();
}

// One window at a time, with this object as its handle. A second request gets null until the first
// window is destroyed.
void* SoakRun::CreateWindow(uint32_t, const char*) {
    if (windowOpen) return nullptr;
    windowOpen = true;
    return this;
}

void SoakRun::DestroyWindow(void* window) {
    if (window == this) windowOpen = false;
}

// Points are given in landscape and queued in portrait. Calls must come in frame order, because
// TakeMessage looks only at the front of the queue.
void SoakRun::Stylus(PlatformMessageKind kind, Point p, int32_t at) {
    Timed t = {at, PlatformMessage{}};
    t.message.kind = kind;
    LandscapeToPortraitPoint(p.x, p.y, &t.message.x, &t.message.y);
    pending.push_back(t);
}

bool SoakRun::TakeMessage(PlatformMessage* out) {
    // A close request overtakes queued stylus messages, and clearing the flag delivers it once.
    if (closeRequested) {
        closeRequested = false;
        *out = PlatformMessage{};
        out->kind = kMessageClose;
        return true;
    }
    if (pending.empty() || pending.front().frame > frame) return false;
    *out = pending.front().message;
    pending.pop_front();
    return true;
}

void SoakRun::Present(const uint16_t* portrait, int32_t pitchBytes) {
    if (shotDir.empty()) return;
    static uint16_t landscape[320 * 240];
    PortraitToLandscape(portrait, pitchBytes, landscape);
    char path[64];
    std::snprintf(path, sizeof path, "/%05d.png", frame);
    WritePng((shotDir + path).c_str(), landscape, 320, 240, 320 * 2);
}

bool SoakRun::BriefingShowing() const {
    World* world = gGame ? gGame->world : nullptr;
    if (!world || !world->screen) return false;
    // The in-game screen is the mode's own: towers in mode 1, trains otherwise.
    if (world->mode == kModeTower) return static_cast<TowerScreen*>(world->screen)->briefingShown != 0;
    return static_cast<BridgeScreen*>(world->screen)->briefingShown != 0;
}

bool SoakRun::ResultPassed() const {
    World* world = gGame ? gGame->world : nullptr;
    if (!world || !world->screen || !world->run) return false;
    // The panel is up and the run's verdict is a pass.
    const bool shown = world->mode == kModeTower ? static_cast<TowerScreen*>(world->screen)->resultShown != 0
                                        : static_cast<BridgeScreen*>(world->screen)->resultShown != 0;
    return shown && world->run->Judge().state == RunState::kPassed;
}

void SoakRun::Advance() {
    // Runs steps in the same frame until one sets resumeAt ahead, and waits for the queue to
    // empty. A tap at frame 10 is down at 10 and up at 11, and the next step starts at 14.
    while (next < steps.size() && frame >= resumeAt && pending.empty()) {
        const SoakStep& s = steps[next];
        switch (s.kind) {
        case SoakStep::kTap:
            Stylus(kMessageStylusDown, s.a, frame);
            Stylus(kMessageStylusUp, s.a, frame + 1);
            resumeAt = frame + 4;
            break;
        case SoakStep::kStroke:
            Stylus(kMessageStylusDown, s.a, frame);
            Stylus(kMessageStylusMove, s.b, frame + 1);
            Stylus(kMessageStylusUp, s.b, frame + 2);
            resumeAt = frame + 5;
            break;
        case SoakStep::kWait:
            resumeAt = frame + s.frames;
            break;
        case SoakStep::kCloseBriefing:
            // After the last allowed tap the plan goes on even if the briefing still shows.
            if (BriefingShowing() && briefingTaps < kMostBriefingTaps) {
                briefingTaps++;
                Stylus(kMessageStylusDown, s.a, frame);
                Stylus(kMessageStylusUp, s.a, frame + 1);
                resumeAt = frame + 4;
                return;   // this step again once the tap has acted
            }
            briefingTaps = 0;
            break;
        case SoakStep::kAwaitPass:
            if (!ResultPassed()) {
                // The step is not left while it waits, so next stays put. With frames at 1500, the
                // 1501st look without a pass gives up.
                if (++awaited <= s.frames) return;   // looked at again after the next frame
                stuckLevel = s.level;
                closeRequested = true;
                return;
            }
            awaited = 0;
            break;
        case SoakStep::kMark: {
            ProgramHeap().CheckIntegrity();   // stops the program with one line when the lists are broken
            integrityChecks++;
            World* world = gGame ? gGame->world : nullptr;
            SoakMark m = {s.name, s.level, frame, ProgramHeap().BytesInUse(), 0};
            if (world && world->structure) m.beams = world->structure->beamCount;
            marks.push_back(m);
            break;
        }
        case SoakStep::kQuit:
            closeRequested = true;
            break;
        }
        next++;
    }
}

void SoakRun::FrameDone() {
    frame++;
    // Without this, Advance would look at the failed await step again and raise another close
    // request.
    if (stuckLevel >= 0) return;
    if (frame >= frameLimit && !closeRequested && windowOpen) {
        overrun = true;
        closeRequested = true;
        return;
    }
    Advance();
}
