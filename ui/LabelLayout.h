// Placing a label by its alignment around the anchor it was given.
#pragma once
#include <cstdint>

class Font;
class Widget;

// Sizes the widget to the text (TextWidth by the font's cell height) and
// places it: 1 top-left, 2 right, 3 centred horizontally, 4 centred; any
// other alignment leaves the position alone. A missing font measures 0 x 0.
void LayOutLabel(Widget& label, const Font* font, const char* text, int32_t alignment, int32_t anchorX,
                 int32_t anchorY);
// Characters before the terminating zero, counting at most 255.
int32_t LabelLength(const char* text);
