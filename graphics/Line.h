// Straight lines in 20.12 fixed point, clipped point by point.
#pragma once
#include <cstdint>

class Surface;

// Draws from (x0, y0) to (x1, y1) inclusive; equal end points draw nothing.
// The slope is truncated, so the far end can fall one pixel short, as designed.
void DrawLine(Surface& surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
// The same pixels as DrawLine, each becoming (p >> 1) AND grey.
void DarkenLine(Surface& surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
