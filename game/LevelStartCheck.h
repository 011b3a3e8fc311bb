// The --pack and --level options checked against the data directory before
// any window opens, by every entry point.
#pragma once
#include <string>

#include "game/GameShell.h"
#include "platform/CommandLine.h"

// Only the three packs of the game are accepted, by bare name, so the option
// never names a file elsewhere. False with one line in error otherwise.
bool CheckLevelStart(const CommandLine& commandLine, LevelStart* start, std::string* error);
