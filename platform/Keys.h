// The game's own key codes, whatever the backend: a key that types a
// printable character is that character's ASCII code (a capital when Shift
// or Caps Lock makes it one), the rest are named here; kKeyCtrl is or-ed in
// while a Ctrl key is held.
//
// The arrows and Home always come by their place on the keyboard (they type
// nothing). While the game asks for keys by position (SetKeysByPosition in
// platform/KeyPositions.h), the keys where a US keyboard has space, '.', ',',
// '1' to '4' and '0' also come as those characters, whatever the layout
// types there; a key that came by its position repeats while held.
#pragma once
#include <cstdint>

const int32_t kKeyBackspace = 8;
const int32_t kKeyEnter = 13;
const int32_t kKeyEscape = 27;
const int32_t kKeySpace = ' ';
const int32_t kKeyF12 = 0x112;
const int32_t kKeyLeft = 0x120;
const int32_t kKeyRight = 0x121;
const int32_t kKeyHome = 0x122;
const int32_t kKeyCtrl = 0x10000;
