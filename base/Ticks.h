// The millisecond tick clock (unsigned, wrapping); differences are taken with
// unsigned 32-bit subtraction. Also the wait every frame ends with.
#pragma once
#include <cstdint>

uint32_t Ticks();

const uint32_t kFramePeriodMs = 33;

// Lets the rest of the 33 ms since lastFrameTick pass, sleeping rather than
// spinning so that a virtual clock advances too; returns the tick after it.
uint32_t WaitForFramePeriod(uint32_t lastFrameTick);
