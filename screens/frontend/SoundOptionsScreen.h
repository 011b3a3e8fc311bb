// The options screen: the effects and music volumes, 0 to 11, with arrow buttons.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class ScreenContext;

class SoundOptionsScreen : public Screen {
public:
    explicit SoundOptionsScreen(ScreenContext* game);
    ~SoundOptionsScreen() override;

    ScreenContext* context;
};
