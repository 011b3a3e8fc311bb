// The player's own directory: options, saved games, structure files, the
// photograph and screenshots live here, apart from the game's read-only data.
// Main sets it once from --user-dir, $XDG_DATA_HOME or $HOME; files/ names
// every player file inside it and the single-instance lock sits in it.
#pragma once
#include <cstdint>

// dir is a host path; a relative one is taken from the current directory.
// False (and the directory left unset) when it does not fit or holds a
// backslash, which the game's names would read as a separator. nullptr unsets.
bool SetUserDirectory(const char* dir);
// The absolute host path without a trailing slash; "" when unset, and then
// player files stay in the data directory as they always did.
const char* UserDirectory();
// $XDG_DATA_HOME/beamset when that is an absolute path, else
// $HOME/.local/share/beamset. False when neither gives one.
bool DefaultUserDirectory(char* out, int32_t outSize);
// Creates the directory and its parents when missing; true when it exists.
// Called before each write, so the directory appears on the first one.
bool PrepareUserDirectory();
// One stderr line for the whole run, however many writes fail.
void ReportUserDirectoryUnwritable();
// Calls visit with the name of each regular file in the host directory.
void ForEachFileIn(const char* dir, void (*visit)(const char* name, void* user), void* user);
