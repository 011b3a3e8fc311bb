// The game mode selection: bridges, towers, suspension bridges as picture rows.
#pragma once
#include <cstdint>

#include "ui/ListSource.h"
#include "ui/Screen.h"
#include "world/GamePacks.h"

class Bitmap;
class ListBox;
class ScreenContext;
class Widget;

class GameModeScreen : public Screen, public ListSource {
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
    void ItemChosen(int32_t index) override;

    ScreenContext* context;
    int32_t choice = 0;
    Bitmap* background = nullptr;   // owned
    Bitmap* pictures[kRows] = {};   // owned
    ListBox* list = nullptr;        // also a child screen
};
