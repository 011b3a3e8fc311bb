// The four saved-game slots, for saving or loading; the description to save.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class ScreenContext;

class SlotsScreen : public Screen {
public:
    SlotsScreen(ScreenContext* game, bool saveMode);
    ~SlotsScreen() override;

    ScreenContext* context;
};
