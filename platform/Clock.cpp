// Clock functions dispatched to the active backend, or to the virtual clock
// when no backend is active (tests, tools). Every value the game takes from
// the clock passes here, so a recording sees them all.
#include "platform/Clock.h"

#include <ctime>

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

WallClockReading PlatformWallClock() {
    WallClockReading now = gBackend ? gBackend->WallClock() : VirtualWallClock(gDefaultClock.Ticks());
    if (SessionRecorder* recorder = ActiveSessionRecorder()) recorder->WallClockRead(now);
    return now;
}

WallClockReading SystemWallClock() {
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    WallClockReading reading = {(int64_t)now, 0};
    // tm_gmtoff carries the zone's offset, summer time included.
    if (localtime_r(&now, &local)) reading.utcOffsetMinutes = (int32_t)(local.tm_gmtoff / 60);
    return reading;
}

WallClockReading VirtualWallClock(uint32_t ticks) { return WallClockReading{kVirtualWallClockStart + ticks / 1000, 0}; }
