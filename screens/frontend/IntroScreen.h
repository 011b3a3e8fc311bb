// The intro: the title over a backdrop while three pictures fade in along a diagonal.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class ScreenContext;

class IntroScreen : public Screen {
public:
    IntroScreen(ScreenContext* game, bool picturesEnabled);
    ~IntroScreen() override;

    ScreenContext* context;
};
