// The level selection: every level of the three packs whose structure file
// exists (passed), and with the player's progress record every level up to
// the furthest reached in each pack, by name, in a scrolling list, passed
// ones ticked; a chosen line starts that level.
#pragma once
#include <cstdint>

#include "ui/ListSource.h"
#include "screens/MenuScreen.h"
#include "world/GamePacks.h"
#include "world/Progress.h"

class Bitmap;
class ListBox;
class ScreenContext;

class LevelSelectScreen : public MenuScreen, public ListSource {
public:
    static const int32_t kMaxEntries = 100;
    static const int32_t kLevelsPerPack = ::kLevelsPerPack;

    struct LevelEntry {
        char name[200];
        char levelFileName[200];
        char packName[20];
        GameMode mode;
        int32_t index;   // within the pack, from 0
        uint8_t passed;
    };

    explicit LevelSelectScreen(ScreenContext* game);
    ~LevelSelectScreen() override;

    // Back (id 1) uncovers the main menu.
    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    // Escape: as the back button.
    bool OnBackKey() override;
    // Closes every screen and starts the selected level.
    void HasFadedOut() override;
    // Starts the level once one is chosen; the list box below is not updated.
    void Update() override;

    void DrawItem(int32_t index, int32_t x, int32_t y) override;
    void ItemChosen(int32_t index) override;

    Bitmap* background = nullptr;   // owned
    ListBox* list = nullptr;        // owned as a child
    LevelEntry entries[kMaxEntries] = {};
    int32_t count = 0;
    int32_t selected = -1;

private:
    // Adds a line for each level of the pack whose structure file opens,
    // loose or from the archive, or that the record says was reached.
    void AddPresentLevels(const GamePack& pack, const PackProgress* reached);
};
