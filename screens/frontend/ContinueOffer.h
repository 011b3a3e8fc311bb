// Over the game mode list, when the player has got further in the chosen
// pack: continue at the furthest level reached, or start again at the first.
// A tap beside the box, or Escape, takes the offer back.
#pragma once
#include <cstdint>

#include "screens/MenuScreen.h"

class ContinueOffer;

// What the screen under the offer hears of the answer.
class ContinueOfferListener {
public:
    enum Answer { kTakenBack, kFromStart, kContinue };
    // The offer is still there; the listener closes it.
    virtual void OfferAnswered(ContinueOffer* offer, Answer answer) = 0;

protected:
    ~ContinueOfferListener() = default;
};

class ContinueOffer : public MenuScreen {
public:
    static const int32_t kContinueId = 1;
    static const int32_t kFromStartId = 2;
    // The box, centred on the 320 x 240 surface.
    static const int32_t kX = 50, kY = 70, kWidth = 220, kHeight = 100;

    // level: the furthest level reached, from 0; caption: text id of the pack's name.
    ContinueOffer(ScreenContext* game, ContinueOfferListener* listener, int32_t caption, int32_t level);

    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    bool KeyDown(int32_t key) override;
    bool OnBackKey() override;

    ContinueOfferListener* listener;   // the screen under it
    int32_t level;
    char continueText[64] = {};
};
