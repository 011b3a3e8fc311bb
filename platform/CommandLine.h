// The game's command line:
// beamset [--data DIR] [--user-dir DIR] [--headless] [--frames N] [--script FILE] [--record FILE]
//         [--pack NAME --level N] [--scale N] [--portrait] [--fullscreen] [--help] [--version]
#pragma once
#include <cstdint>
#include <string>

struct CommandLine {
    const char* dataDir = nullptr;      // nullptr: data/ beside the executable
    const char* userDir = nullptr;      // nullptr: $XDG_DATA_HOME/beamset or ~/.local/share/beamset
    bool headless = false;
    int32_t frames = -1;                // frames to run before closing; -1: until the game quits
    const char* scriptPath = nullptr;
    const char* recordPath = nullptr;   // write the session as a script that replays it
    const char* packName = nullptr;     // start straight in a level of this pack
    int32_t level = 0;                  // the level of packName, from 0
    int32_t scale = 3;                  // window pixels per picture pixel
    bool portrait = false;              // show the raw portrait frame buffer
    bool fullscreen = false;
    bool help = false;
    bool version = false;
};

// argv[0] is the program. On failure error holds one line naming the fault.
bool ParseCommandLine(int argc, char** argv, CommandLine* out, std::string* error);
// The one-line usage.
const char* CommandLineUsage();
// "beamset <version>", the program's own version (a constant kept here).
const char* VersionLine();
