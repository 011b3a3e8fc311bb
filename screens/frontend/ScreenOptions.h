// The main menu: language, load, options, upside-down switch, level selection, back.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class ScreenContext;

class ScreenOptions : public Screen {
public:
    explicit ScreenOptions(ScreenContext* game);
    ~ScreenOptions() override;

    ScreenContext* context;
};
