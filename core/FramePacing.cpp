// The frame pacing wait; see FramePacing.h.
#include "core/FramePacing.h"

#include "core/Ticks.h"
#include "platform/Clock.h"

// Sleeps off what remains of the period, then measures again, so a sleep that ends early is
// repeated.
uint32_t WaitForFramePeriod(uint32_t lastFrameTick) {
    for (;;) {
        uint32_t elapsed = Ticks() - lastFrameTick;
        if (elapsed >= kFramePeriodMs) break;
        PlatformSleep(kFramePeriodMs - elapsed);
    }
    return Ticks();
}
