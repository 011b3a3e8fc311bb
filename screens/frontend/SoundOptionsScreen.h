// The options screen: the effects and music volumes, 0 to 11, with arrow buttons.
#pragma once
#include <cstdint>

#include "screens/MenuScreen.h"

class Bitmap;
class ScreenContext;
class Widget;

class SoundOptionsScreen : public MenuScreen {
public:
    explicit SoundOptionsScreen(ScreenContext* game);
    ~SoundOptionsScreen() override;

    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    // Escape: as the back button.
    bool OnBackKey() override;
    void HasFadedOut() override;

    int32_t command = 0;            // 5 once the player has left
    Bitmap* background = nullptr;   // owned
    Bitmap* upArrow = nullptr;      // owned
    Bitmap* downArrow = nullptr;    // owned

private:
    // Anew after every change, so the numbers and the arrows' enabled state follow.
    void BuildWidgets();
};
