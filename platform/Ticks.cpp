// The ground's millisecond clock and frame wait (base/Ticks.h), served by the
// active platform backend.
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
