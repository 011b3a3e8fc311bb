// The 96 characters both loaded fonts hold, in cell order, as Latin-1 bytes.
#pragma once
#include <cstdint>

// Cell n of a font strip shows kFontCharacterSet[n]; the last twelve are
// àéÉüßçáúóñäö and \xA3 is the pound sign.
inline constexpr char kFontCharacterSet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,;:_()/\\!?\xA3$%@+-='<>#0123456789"
    "\xE0\xE9\xC9\xFC\xDF\xE7\xE1\xFA\xF3\xF1\xE4\xF6";
inline constexpr int32_t kFontCharacterCount = sizeof(kFontCharacterSet) - 1;
static_assert(kFontCharacterCount == 96, "the font strips hold 96 cells");

// True when the byte has a glyph (or is the space, which needs none).
inline bool FontHasCharacter(uint8_t c) {
    if (c == ' ') return true;
    for (int32_t i = 0; i < kFontCharacterCount; i++) {
        if ((uint8_t)kFontCharacterSet[i] == c) return true;
    }
    return false;
}
