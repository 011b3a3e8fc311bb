// Millisecond clock of the active backend: the system clock with a window, a
// virtual clock headless (it only moves when someone waits).
#pragma once
#include <cstdint>

uint32_t PlatformTicks();
// Lets ms milliseconds pass: a real sleep with a window, an advance of the
// virtual clock headless.
void PlatformSleep(uint32_t ms);
