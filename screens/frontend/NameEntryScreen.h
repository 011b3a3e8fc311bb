// The on-screen keyboard that edits a text in place.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class ScreenContext;

class NameEntryScreen : public Screen {
public:
    NameEntryScreen(ScreenContext* game, int32_t x, int32_t y, char* text, int32_t limit);
    ~NameEntryScreen() override;

    ScreenContext* context;
};
