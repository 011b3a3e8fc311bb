// Colour boxes.
#include "ui/ColourBox.h"

#include "core/Game.h"
#include "graphics/Rect.h"
#include "ui/Screen.h"

void ColourBox::Draw(Screen* screen) {
    if (!screen->game || !screen->game->surface) return;
    FillRect(*screen->game->surface, screen->originX + x, screen->originY + y, width, height, colour);
}
