// (Being written.)
#include "screens/frontend/TitleScreen.h"

#include "screens/ScreenContext.h"

TitleScreen::TitleScreen(ScreenContext* game) : Screen(game), context(game) {
}

TitleScreen::~TitleScreen() {}
