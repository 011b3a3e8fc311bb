// Millisecond clock of the active backend: the system clock with a window, a
// virtual clock headless (it only moves when someone waits). Also the wall
// clock (the date and time of day), which the game reads when it saves.
#pragma once
#include <cstdint>

uint32_t PlatformTicks();
// Lets ms milliseconds pass: a real sleep with a window, an advance of the
// virtual clock headless.
void PlatformSleep(uint32_t ms);

// A moment on the wall clock: seconds since 1970-01-01 00:00 UTC, and how
// many minutes the local time was ahead of UTC at that moment.
struct WallClockReading {
    int64_t utcSeconds;
    int32_t utcOffsetMinutes;
};

// Where the virtual wall clock of headless runs, scripted pages and tests
// starts (2026-12-17 14:02:00 UTC); it moves on with the virtual millisecond
// clock and keeps to UTC, so a scripted run saves the same bytes every time
// and on any machine.
const int64_t kVirtualWallClockStart = 1797516120;

WallClockReading PlatformWallClock();
// The machine's own clock and time zone (what a real window reads).
WallClockReading SystemWallClock();
// The virtual wall clock at a virtual millisecond tick.
WallClockReading VirtualWallClock(uint32_t ticks);
