// The four saved-game slots, for saving the game in play or loading one; in
// save mode also the description to save, typed on the on-screen keyboard.
// Beside each used slot its level and when it was saved; a save into a used
// slot asks first.
#pragma once
#include <cstdint>

#include "screens/MenuScreen.h"

class Bitmap;

class SlotsScreen : public MenuScreen {
public:
    static const int32_t kSlots = 4;
    static const int32_t kTextSize = 20;   // 19 characters and the NUL

    SlotsScreen(ScreenContext* game, bool saveMode);
    ~SlotsScreen() override;

    // A slot (2 to 5) or back (1) fades out; 6 opens the keyboard on the
    // description. A used slot in save mode asks first.
    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    // Each used slot's level left of its panel and its date right of it.
    void DrawContent() override;
    // The slot (2 to 5) or back (1) chosen: this screen fades out and acts.
    void Choose(int32_t id);
    // Escape: as the back button.
    bool OnBackKey() override;
    // Back uncovers the screen below; a slot is saved or loaded after this
    // screen has closed.
    void HasFadedOut() override;

    char slotTexts[kSlots][kTextSize] = {};
    uint8_t slotUsed[kSlots] = {};
    SavedGameSummary summaries[kSlots] = {};
    // Edited in place by the keyboard, which the description label follows.
    char description[kTextSize] = {};
    uint8_t saveMode = 0;
    int32_t choice = 0;
    Bitmap* background = nullptr;   // owned
};
