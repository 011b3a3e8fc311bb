// (Being written.)
#include "screens/frontend/SoundOptionsScreen.h"

#include "screens/ScreenContext.h"

SoundOptionsScreen::SoundOptionsScreen(ScreenContext* game) : Screen(game), context(game) {
}

SoundOptionsScreen::~SoundOptionsScreen() {}
