// The drawing the pressed and lit looks share among the widget kinds.
#pragma once
#include <cstdint>

class Surface;

// A colour a shade darker (three quarters of each channel), for text pushed in.
uint16_t PressedTint(const Surface& surface, uint16_t colour);
// The lit look of a text: a one-pixel line of its colour under it, with a
// black pixel row below that so it reads on any background.
void DrawUnderline(Surface& surface, int32_t left, int32_t y, int32_t width, uint16_t colour);
