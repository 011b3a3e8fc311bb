// Keys by their place on the keyboard. The backends name the place of a
// pressed key (SDL's scancode, the browser's KeyboardEvent.code) as a
// KeyPosition and hand it, with the character the layout types there, to
// DeliverKey, which decides what the game gets.
//
// Typed text (the save names) needs the layout's characters, so the keys that
// type something come by position only while the game asks for it (its run
// keys, while a run is watched); the arrows and Home type nothing and always
// come by position.
#pragma once
#include <cstdint>

enum KeyPosition : uint8_t {
    kPositionNone,
    kPositionSpace,
    kPositionPeriod,
    kPositionComma,
    kPositionDigit0,
    kPositionDigit1,
    kPositionDigit2,
    kPositionDigit3,
    kPositionDigit4,
    kPositionLeft,
    kPositionRight,
    kPositionHome,
    kPositionCount,   // the browser's page numbers them the same way (page.js)
};

// What one press (or release) gives the game.
struct DeliveredKey {
    int32_t key;          // a platform/Keys.h code; 0: nothing for the game
    uint8_t byPosition;   // it came by its place: its repeats reach the game
};

// typed: the game's code of what the layout types at that place (with
// kKeyCtrl already or-ed in), 0 when it types nothing the game knows; ctrl:
// whether Ctrl is held; byPositionWanted: whether the game asks for keys by
// position now. While it does, a key elsewhere that types a run key's
// character gives nothing, so each run key has exactly one place.
DeliveredKey DeliverKey(KeyPosition position, int32_t typed, bool ctrl, bool byPositionWanted);

// Asked by the game: while on, the run keys come by position. Off at start.
void SetKeysByPosition(bool on);
bool KeysByPosition();
