// The game's own key codes, whatever the backend: a key that types a
// printable character is that character's ASCII code (a capital when Shift
// or Caps Lock makes it one), the rest are named here; kKeyCtrl is or-ed in
// while a Ctrl key is held.
#pragma once
#include <cstdint>

const int32_t kKeyBackspace = 8;
const int32_t kKeyEnter = 13;
const int32_t kKeyEscape = 27;
const int32_t kKeySpace = ' ';
const int32_t kKeyF12 = 0x112;
const int32_t kKeyCtrl = 0x10000;
