// The language selection: the languages whose text files are present, in a
// list; picking one switches every text at once and stores the choice.
#pragma once
#include <cstdint>

#include "ui/ListSource.h"
#include "screens/MenuScreen.h"

class Bitmap;
class ListBox;
class ScreenContext;
class Widget;

class LanguageScreen : public MenuScreen, public ListSource {
public:
    static const int32_t kMaxLanguages = 8;

    // fromMenu: opened from the main menu (back to it afterwards) rather than
    // on the first start (on to the title screen).
    LanguageScreen(ScreenContext* game, bool fromMenu);
    ~LanguageScreen() override;

    void DrawItem(int32_t index, int32_t x, int32_t y) override;
    // Indexes past the offered languages (a tap below the last row) are ignored.
    void ItemChosen(int32_t index) override;
    // Once a language is chosen: the next screen is pushed and this one closes.
    void Update() override;
    // Taps beside the list change nothing: the screen stays until a row is picked.
    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;

    uint8_t fromMenu = 0;
    Bitmap* background = nullptr;   // owned
    int32_t languageCount = 0;
    int32_t languages[kMaxLanguages] = {};   // language indexes, ascending
    ListBox* list = nullptr;                 // owned through the children
    uint8_t chosen = 0;
};
