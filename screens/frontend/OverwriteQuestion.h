// The question a used slot asks before a save replaces it: the slot's
// description, level and date, and Yes / No. It takes every tap and key while
// it shows; Enter answers yes, Escape no.
#pragma once
#include <cstdint>

#include "screens/MenuScreen.h"

class SlotsScreen;

class OverwriteQuestion : public MenuScreen {
public:
    // slotId is the slot's command on the slots screen, which must outlive
    // the question (the question stands over it in the same list).
    OverwriteQuestion(ScreenContext* game, SlotsScreen* slots, int32_t slotId, const char* description,
                      const SavedGameSummary& summary);
    ~OverwriteQuestion() override;

    void DrawContent() override;
    // Every tap is the question's: the slots below wait for the answer.
    bool StylusDown(int32_t x, int32_t y) override;
    // Yes saves into the slot as the slots screen would have at once; No
    // leaves the slots screen as it was.
    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    bool KeyDown(int32_t key) override;

    static const int32_t kYesId = 1;
    static const int32_t kNoId = 2;
    // The box, over the four slots (y 40 to 163) and what they tell beside them.
    static const int32_t kLeft = 10;
    static const int32_t kTop = 38;
    static const int32_t kWidth = 300;
    static const int32_t kHeight = 126;
    // The buttons' top, from the box's; they are 22 high, 90 wide, centred
    // 60 left and right of the box's middle.
    static const int32_t kButtonsY = 88;

    SlotsScreen* slots;   // not owned
    int32_t slotId;
    char description[20] = {};
    // "Bridge 5   2026-12-17 14:02", or what of it the file tells.
    char details[48] = {};
};
