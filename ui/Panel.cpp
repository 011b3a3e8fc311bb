// Darkened panels.
#include "ui/Panel.h"

#include "graphics/Rect.h"
#include "ui/Screen.h"
#include "ui/UiContext.h"

void Panel::Draw(Screen* screen) {
    if (hidden || !screen->game || !screen->game->BackSurface()) return;
    Surface& surface = *screen->game->BackSurface();
    int32_t left = screen->originX + x;
    int32_t top = screen->originY + y;
    if (!framed) {
        DarkenRectQuarter(surface, left, top, width, height);
        return;
    }
    // The frame is not darkened first: only the inside is.
    DarkenRectQuarter(surface, left + 1, top + 1, width - 2, height - 2);
    OutlineRect(surface, left, top, width, height, frameColour);
}
