// Every file the player owns (options.dat, the saved games, the structure
// files, the photograph, the log, screenshots) is named through here, so
// where they live is decided in one place: the player's directory
// (platform/UserDir.h), or the base directory when none is set.
#pragma once
#include <cstdint>

// out holds outSize bytes; false (and an empty out) when the name does not fit.
// With a player directory the result is an absolute game name ("\home\...").
bool PlayerFileName(const char* name, char* out, int32_t outSize);
class FileContext;
// Whether the player has that file (loose, never from the archive).
bool PlayerFileExists(FileContext* files, const char* name);
// The same file as a host path, for writers outside the game's file streams.
bool PlayerFileHostPath(const char* name, char* out, int32_t outSize);
// For a name PlayerFileName gave inside the player's directory: the bare file
// name, which older builds kept in the base directory. False for any other name.
bool LegacyPlayerFileName(const char* playerName, char* out, int32_t outSize);
// Copies options.dat, SavedGame1..4 and *.grd that the data directory (a host
// path) holds and the player's directory lacks. The originals stay.
void MigratePlayerFiles(const char* dataDirectory);
