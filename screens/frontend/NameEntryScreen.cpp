// (Being written.)
#include "screens/frontend/NameEntryScreen.h"

#include "screens/ScreenContext.h"

NameEntryScreen::NameEntryScreen(ScreenContext* game, int32_t x, int32_t y, char* text, int32_t limit) : Screen(game), context(game) {
    (void)x;
    (void)y;
    (void)text;
    (void)limit;
}

NameEntryScreen::~NameEntryScreen() {}
