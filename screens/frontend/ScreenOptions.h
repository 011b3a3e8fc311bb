// The main menu: language, load, options, upside-down switch, level selection, back.
#pragma once
#include <cstdint>

#include "screens/MenuScreen.h"

class Bitmap;
class ScreenContext;
class Widget;

class ScreenOptions : public MenuScreen {
public:
    explicit ScreenOptions(ScreenContext* game);
    ~ScreenOptions() override;

    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    // Escape: as the back button.
    bool OnBackKey() override;
    void HasFadedOut() override;

    int32_t choice = 0;
    Bitmap* background = nullptr;   // owned
};
