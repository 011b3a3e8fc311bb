// The millisecond tick clock (unsigned, wrapping); differences are taken with
// unsigned 32-bit subtraction.
#pragma once
#include <cstdint>

uint32_t Ticks();
