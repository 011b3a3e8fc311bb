// (Being written.)
#include "screens/ingame/LevelCompleteScreen.h"

#include "screens/ScreenContext.h"

LevelCompleteScreen::LevelCompleteScreen(ScreenContext* game) : Screen(game), context(game) {
}

LevelCompleteScreen::~LevelCompleteScreen() {}
