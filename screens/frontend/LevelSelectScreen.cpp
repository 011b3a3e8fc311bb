// (Being written.)
#include "screens/frontend/LevelSelectScreen.h"

#include "screens/ScreenContext.h"

LevelSelectScreen::LevelSelectScreen(ScreenContext* game) : Screen(game), context(game) {
}

LevelSelectScreen::~LevelSelectScreen() {}
