// The millisecond tick clock, from the active platform backend, and the frame wait.
#include "base/Ticks.h"

#include "platform/Clock.h"

uint32_t Ticks() {
    return PlatformTicks();
}

uint32_t WaitForFramePeriod(uint32_t lastFrameTick) {
    for (;;) {
        uint32_t elapsed = Ticks() - lastFrameTick;
        if (elapsed >= kFramePeriodMs) break;
        PlatformSleep(kFramePeriodMs - elapsed);
    }
    return Ticks();
}
