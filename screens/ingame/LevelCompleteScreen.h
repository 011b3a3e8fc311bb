// The end of a pack: a picture, a congratulation and the way back to the title.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class ScreenContext;

class LevelCompleteScreen : public Screen {
public:
    explicit LevelCompleteScreen(ScreenContext* game);
    ~LevelCompleteScreen() override;

    ScreenContext* context;
};
