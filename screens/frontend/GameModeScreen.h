// The game mode selection: bridges, towers, suspension bridges as picture
// rows. A pack the player has got further in offers to continue there.
#pragma once
#include <cstdint>

#include "screens/MenuScreen.h"
#include "screens/frontend/ContinueOffer.h"
#include "ui/ListSource.h"
#include "world/GamePacks.h"

class Bitmap;
class ListBox;
class ScreenContext;
class Widget;

class GameModeScreen : public MenuScreen, public ListSource, public ContinueOfferListener {
public:
    static const int32_t kRows = kGamePackCount;

    explicit GameModeScreen(ScreenContext* game);
    ~GameModeScreen() override;

    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    // Escape: as the back button.
    bool OnBackKey() override;
    void HasFadedOut() override;
    // A chosen row takes effect here, in the frame after the tap.
    void Update() override;

    void DrawItem(int32_t index, int32_t x, int32_t y) override;
    // A row starts its pack at the first level, as it always did, unless
    // the player has reached a later level there or has a draft of the
    // first: then the continue offer opens over the list.
    void ItemChosen(int32_t index) override;
    void OfferAnswered(ContinueOffer* offer, Answer answer) override;

    int32_t choice = 0;
    int32_t startLevel = -1;           // the level continued at; -1 a fresh start
    int32_t offeredRow = -1;           // the row whose offer is open
    Bitmap* background = nullptr;   // owned
    Bitmap* pictures[kRows] = {};   // owned
    ListBox* list = nullptr;        // also a child screen

private:
    bool HasDraft(int32_t row, int32_t level) const;
};
