// The end of a pack: a picture, a congratulation and the way back to the title.
#pragma once
#include <cstdint>

#include "screens/MenuScreen.h"

class Bitmap;
class ScreenContext;
class Widget;

class LevelCompleteScreen : public MenuScreen {
public:
    explicit LevelCompleteScreen(ScreenContext* game);
    ~LevelCompleteScreen() override;

    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    void HasFadedOut() override;

    Bitmap* picture = nullptr;   // owned
    int32_t choice = 0;
};
