// (Being written.)
#include "screens/frontend/LanguageScreen.h"

#include "screens/ScreenContext.h"

LanguageScreen::LanguageScreen(ScreenContext* game, bool fromMenu) : Screen(game), context(game) {
    (void)fromMenu;
}

LanguageScreen::~LanguageScreen() {}
