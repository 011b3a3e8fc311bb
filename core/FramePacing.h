// The frame pacing wait shared by the screen manager and the Game.
#pragma once
#include <cstdint>

const uint32_t kFramePeriodMs = 33;

// Lets the rest of the 33 ms since lastFrameTick pass, sleeping rather than
// spinning so that a virtual clock advances too; returns the tick after it.
uint32_t WaitForFramePeriod(uint32_t lastFrameTick);
