// The millisecond tick clock, from the active platform backend.
#include "core/Ticks.h"

#include "platform/Clock.h"

uint32_t Ticks() {
    return PlatformTicks();
}
