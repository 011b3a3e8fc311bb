// The game mode selection: bridges, towers, suspension bridges as picture rows.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class ScreenContext;

class GameModeScreen : public Screen {
public:
    explicit GameModeScreen(ScreenContext* game);
    ~GameModeScreen() override;

    ScreenContext* context;
};
