// Colour boxes.
#include "ui/ColourBox.h"

#include "graphics/Rect.h"
#include "ui/Screen.h"
#include "ui/UiContext.h"

// Fills the widget's rectangle, shifted by the screen's origin, and draws nothing without a back
// surface.
void ColourBox::Draw(Screen* screen) {
    if (!screen->game || !screen->game->BackSurface()) return;
    FillRect(*screen->game->BackSurface(), screen->originX + x, screen->originY + y, width, height, colour);
}
