// The on-screen keyboard that edits a text in place: three rows of keys and
// the close, delete and key-set commands.
#pragma once
#include <cstdint>

#include "screens/MenuScreen.h"

class ScreenContext;

class NameEntryScreen : public MenuScreen {
public:
    // The text belongs to the opener and must hold limit + 1 bytes. The
    // keyboard sits at (x, y), moved left and up to stay on the surface.
    NameEntryScreen(ScreenContext* game, int32_t x, int32_t y, char* text, int32_t limit);
    ~NameEntryScreen() override;

    // The panel and the labels, then the keys.
    void Draw() override;
    // A key appends at once; anything else goes to the command labels.
    bool StylusDown(int32_t x, int32_t y) override;
    // The first stylus-up after a tap that hit nothing closes the keyboard.
    void StylusUp() override;
    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    // A character any key set offers types it (space for "_"), Backspace
    // deletes, Enter and Escape close; the limit holds as for taps.
    bool KeyDown(int32_t key) override;

    char* text = nullptr;   // not owned
    int32_t limit = 0;
    // Raised by every stylus-up, lowered by every key or command: it reaches
    // 2 only on the stylus-up of a tap that hit nothing here.
    int32_t pendingTaps = 0;
    const char* rows[3] = {};

private:
    void UseKeys(const char* const* keySet);
    // Appends unless the text is full.
    void Type(char c);
    void DeleteLast();
};
