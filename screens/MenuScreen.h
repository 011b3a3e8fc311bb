// The base of the menus and dialogs the Game pushes on the screen manager:
// a Screen that keeps the Game as the screens see it (options, texts, the
// World, starting and saving games), taken once at construction.
#pragma once

#include "screens/ScreenContext.h"
#include "ui/Screen.h"

class MenuScreen : public Screen {
public:
    explicit MenuScreen(ScreenContext* game) : Screen(game), context(game) {}

    // The same object as Screen::game; nullptr only in tests built without a Game.
    ScreenContext* const context;
};
