// Clock functions dispatched to the active backend, or to the virtual clock
// when no backend is active (tests, tools).
#include "platform/Clock.h"

#include "platform/Backend.h"
#include "platform/VirtualClock.h"

namespace {
PlatformBackend* gBackend = nullptr;
VirtualClock gDefaultClock;
}

void SetPlatformBackend(PlatformBackend* backend) { gBackend = backend; }

PlatformBackend* ActivePlatformBackend() { return gBackend; }

uint32_t PlatformTicks() { return gBackend ? gBackend->Ticks() : gDefaultClock.Ticks(); }

void PlatformSleep(uint32_t ms) {
    if (gBackend) {
        gBackend->Sleep(ms);
    } else {
        gDefaultClock.Sleep(ms);
    }
}
