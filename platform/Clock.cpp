// Clock functions dispatched to the active backend, or to the virtual clock
// when no backend is active (tests, tools). Every value the game takes from
// the clock passes here, so a recording sees them all.
#include "platform/Clock.h"

#include "platform/Backend.h"
#include "platform/SessionRecorder.h"
#include "platform/VirtualClock.h"

namespace {
PlatformBackend* gBackend = nullptr;
VirtualClock gDefaultClock;
}

void SetPlatformBackend(PlatformBackend* backend) { gBackend = backend; }

PlatformBackend* ActivePlatformBackend() { return gBackend; }

uint32_t PlatformTicks() {
    uint32_t now = gBackend ? gBackend->Ticks() : gDefaultClock.Ticks();
    if (SessionRecorder* recorder = ActiveSessionRecorder()) recorder->ClockRead(now);
    return now;
}

void PlatformSleep(uint32_t ms) {
    if (SessionRecorder* recorder = ActiveSessionRecorder()) recorder->Slept(ms);
    if (gBackend) {
        gBackend->Sleep(ms);
    } else {
        gDefaultClock.Sleep(ms);
    }
}
