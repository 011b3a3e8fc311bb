// The physics step runs the widest form the processor has: sixteen beams at
// a time with AVX-512, eight with AVX2, else four. Tests narrow it to check
// the other forms on the same machine.
#pragma once
#include <cstdint>

// Allows only forms of at most this many lanes from now on; returns the
// lanes of the form that runs (16, 8 or 4).
int32_t LimitStepLanes(int32_t lanes);
