// A short text laid out in a few lines of a font within a width: the result
// panel's reason line, which must stay inside the panel in every language.
#pragma once
#include <cstdint>

class Font;

inline constexpr int32_t kWrappedLineBytes = 256;

// Breaks text into at most maxLines lines no wider than width pixels of the
// font (TextWidth), at spaces, but not at one after a digit (a number keeps
// its unit); a word wider than a whole line is broken where the width ends.
// Text left over ends the last line in "...", cut back until it fits. Lines
// hold at most kWrappedLineBytes - 1 characters, without the spaces they
// were broken at. Returns the number of lines filled.
int32_t WrapIntoLines(const Font& font, const char* text, int32_t width, char (*lines)[kWrappedLineBytes],
                      int32_t maxLines);
