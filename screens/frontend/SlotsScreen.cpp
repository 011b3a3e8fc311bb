// (Being written.)
#include "screens/frontend/SlotsScreen.h"

#include "screens/ScreenContext.h"

SlotsScreen::SlotsScreen(ScreenContext* game, bool saveMode) : Screen(game), context(game) {
    (void)saveMode;
}

SlotsScreen::~SlotsScreen() {}
