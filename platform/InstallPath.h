// Where the game's files live: the stand-in for the install-path registry
// value. "--data DIR" sets it; otherwise "data" beside the executable, else
// "../share/beamset" relative to it.
#pragma once
#include <cstdint>

// dir is copied; nullptr goes back to the default.
void SetInstallPathOverride(const char* dir);
// Writes the directory (no trailing separator added). False, like a missing
// registry value, when the default directory does not exist or the path
// does not fit in outSize bytes.
bool ReadInstallPath(char* out, int32_t outSize);
