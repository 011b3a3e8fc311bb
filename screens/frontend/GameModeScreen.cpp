// (Being written.)
#include "screens/frontend/GameModeScreen.h"

#include "screens/ScreenContext.h"

GameModeScreen::GameModeScreen(ScreenContext* game) : Screen(game), context(game) {
}

GameModeScreen::~GameModeScreen() {}
