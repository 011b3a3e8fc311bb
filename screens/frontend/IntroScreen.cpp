// (Being written.)
#include "screens/frontend/IntroScreen.h"

#include "screens/ScreenContext.h"

IntroScreen::IntroScreen(ScreenContext* game, bool picturesEnabled) : Screen(game), context(game) {
    (void)picturesEnabled;
}

IntroScreen::~IntroScreen() {}
