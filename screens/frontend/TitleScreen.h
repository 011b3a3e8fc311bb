// The title screen: the title picture, play, main menu and exit; the title music.
#pragma once
#include <cstdint>

#include "screens/MenuScreen.h"

class Bitmap;
class ScreenContext;
class Widget;

class TitleScreen : public MenuScreen {
public:
    explicit TitleScreen(ScreenContext* game);
    ~TitleScreen() override;

    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    void HasFadedOut() override;

    Bitmap* picture = nullptr;   // owned
    int32_t choice = 0;
};
