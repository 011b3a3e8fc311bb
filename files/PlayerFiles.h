// Every file the player owns (options.dat, the saved games, the structure
// files, the photograph, the log) is named through here, so where they live
// is decided in one place. Today they sit in the base directory, beside the
// game's data, as names relative to it.
#pragma once
#include <cstdint>

// out holds outSize bytes; false (and an empty out) when the name does not fit.
bool PlayerFileName(const char* name, char* out, int32_t outSize);
