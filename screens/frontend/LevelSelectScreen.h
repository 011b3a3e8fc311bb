// The level selection: every level whose structure file exists, in a list.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class ScreenContext;

class LevelSelectScreen : public Screen {
public:
    explicit LevelSelectScreen(ScreenContext* game);
    ~LevelSelectScreen() override;

    ScreenContext* context;
};
