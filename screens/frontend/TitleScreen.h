// The title screen: the title picture, play, main menu and exit; the title music.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class ScreenContext;

class TitleScreen : public Screen {
public:
    explicit TitleScreen(ScreenContext* game);
    ~TitleScreen() override;

    ScreenContext* context;
};
