// The looks' shared drawing.
#include "ui/WidgetLooks.h"

#include "graphics/Rect.h"
#include "graphics/Surface.h"

// Works out the looks' colours in the surface's own pixel format, unpacking and repacking there; a
// channel of 100 comes out as 75.
uint16_t PressedTint(const Surface& surface, uint16_t colour) {
    int32_t red, green, blue;
    surface.UnpackColour(colour, &red, &green, &blue);
    return surface.PackColour(red * 3 / 4, green * 3 / 4, blue * 3 / 4);
}

void DrawUnderline(Surface& surface, int32_t left, int32_t y, int32_t width, uint16_t colour) {
    if (width <= 0) return;
    FillRect(surface, left, y, width, 1, colour);
    // Also one pixel to the right, like a shadow.
    FillRect(surface, left + 1, y + 1, width, 1, surface.PackColour(0, 0, 0));
}
