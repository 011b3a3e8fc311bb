// Untextured rectangles: filled, named-colour filled, outlined and darkened,
// plus the single darkened pixel.
#pragma once
#include <cstdint>

class Surface;

// Rectangles clip against 0 on the left and top and against the clip
// rectangle's right and bottom edges (the clip's left and top are not used,
// as designed). Nothing is drawn when the clipped width or height is <= 0.
void FillRect(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour);
// index is a NamedColour; an index outside the table draws nothing.
void FillRectNamed(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height, int32_t index);
// One-pixel frame of the clipped rectangle, so a rectangle crossing the edge
// is framed along that edge.
void OutlineRect(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour);
// Both darkenings are reported to an installed text box recorder as covers
// (graphics/TextBoxes.h).
// p becomes (p >> 1) AND grey: half brightness.
void DarkenRect(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height);
// p becomes (p >> 2) AND the pack of 63, 63, 63: quarter brightness.
void DarkenRectQuarter(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height);
// Half brightness for one pixel; nothing outside the surface.
void DarkenPixel(Surface& surface, int32_t x, int32_t y);
