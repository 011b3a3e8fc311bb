// (Being written.)
#include "screens/frontend/ScreenOptions.h"

#include "screens/ScreenContext.h"

ScreenOptions::ScreenOptions(ScreenContext* game) : Screen(game), context(game) {
}

ScreenOptions::~ScreenOptions() {}
