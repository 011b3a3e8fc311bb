// The intro: the title over a backdrop while three pictures, chosen at random
// from five, fade in one after another along a diagonal.
#pragma once
#include <cstdint>

#include "screens/MenuScreen.h"

class Bitmap;
class ScreenContext;
class Widget;

class IntroScreen : public MenuScreen {
public:
    static const int32_t kPictureCount = 3;

    // The pictures are loaded only when enabled.
    IntroScreen(ScreenContext* game, bool picturesEnabled);
    ~IntroScreen() override;

    // The pictures' fades, then the title; raises the counter by 2.
    void DrawContent() override;
    // Ends the intro once the counter reaches 200.
    void Update() override;
    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    // The language selection on a first start, else the title screen.
    void HasFadedOut() override;

    Bitmap* pictures[kPictureCount] = {};   // owned
    Bitmap* title = nullptr;                // owned
    Bitmap* backdrop = nullptr;             // owned
    uint8_t picturesEnabled = 0;
    int32_t counter = 0;
};
