// Parsing of the game's command line.
#include "platform/CommandLine.h"

#include <cstdlib>
#include <cstring>

namespace {
// Turns argv into a CommandLine in one pass from left to right. Flags set a bool, text options
// store the argv pointer itself, and counts go through ParseCount with a range for each option.
// The first fault ends the pass with a message in error; fields set before it keep their values.
const int32_t kMaxScale = 16;

// Accepts plain decimal digits only, so a sign, a space or a null or empty text fails, and out is
// written only on success.
bool ParseCount(const char* text, int32_t low, int32_t high, int32_t* out) {
    // Ten digits are enough for any int32_t and cannot overflow the long long below: 2147483647
    // passes here and is then refused by the range when high is 0x7FFFFFFE.
    if (!text || !*text || std::strlen(text) > 10) return false;
    for (const char* p = text; *p; p++) {
        if (*p < '0' || *p > '9') return false;
    }
    long long v = std::strtoll(text, nullptr, 10);
    if (v < low || v > high) return false;
    *out = (int32_t)v;
    return true;
}

// Where an option that takes a name or a path keeps it; nullptr for other options.
const char** TextOption(const char* option, CommandLine* out) {
    if (std::strcmp(option, "--data") == 0) return &out->dataDir;
    if (std::strcmp(option, "--script") == 0) return &out->scriptPath;
    if (std::strcmp(option, "--record") == 0) return &out->recordPath;
    if (std::strcmp(option, "--pack") == 0) return &out->packName;
    return nullptr;
}
}

const char* VersionLine() { return "beamset 1.0.0"; }

const char* CommandLineUsage() {
    return "usage: beamset [--data DIR] [--user-dir DIR] [--headless] [--frames N] [--script FILE] "
           "[--record FILE] [--pack NAME --level N] [--scale N] [--portrait] [--fullscreen] [--help] [--version]";
}

bool ParseCommandLine(int argc, char** argv, CommandLine* out, std::string* error) {
    *out = CommandLine{};
    // Level 0 is both the default and a valid choice, so the value alone cannot tell whether
    // --level was given.
    bool levelGiven = false;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        // Null when the option is last, which the options that take a value report as an error.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(a, "--headless") == 0) {
            out->headless = true;
        } else if (std::strcmp(a, "--portrait") == 0) {
            out->portrait = true;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            out->fullscreen = true;
        } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            out->help = true;
        } else if (std::strcmp(a, "--version") == 0) {
            out->version = true;
        } else if (std::strcmp(a, "--user-dir") == 0) {
            if (!value || !*value) {
                *error = "--user-dir needs a value";
                return false;
            }
            out->userDir = value;
            // Steps over the value so that the next turn does not read it as an option.
            i++;
        } else if (const char** target = TextOption(a, out)) {
            if (!value || !*value) {
                *error = std::string(a) + " needs a value";
                return false;
            }
            *target = value;
            i++;
        } else if (std::strcmp(a, "--level") == 0) {
            if (!ParseCount(value, 0, 0x7FFFFFFE, &out->level)) {
                *error = "--level needs a level number, 0 or more";
                return false;
            }
            levelGiven = true;
            i++;
        } else if (std::strcmp(a, "--frames") == 0) {
            if (!ParseCount(value, 0, 0x7FFFFFFE, &out->frames)) {
                *error = "--frames needs a whole number of frames, 0 or more";
                return false;
            }
            i++;
        } else if (std::strcmp(a, "--scale") == 0) {
            if (!ParseCount(value, 1, kMaxScale, &out->scale)) {
                *error = "--scale needs a whole number from 1 to " + std::to_string(kMaxScale);
                return false;
            }
            i++;
        } else {
            *error = std::string("unknown option '") + a + "'";
            return false;
        }
    }
    // Checked after the loop, so --level may come before or after --pack.
    if (levelGiven && !out->packName) {
        *error = "--level needs --pack";
        return false;
    }
    return true;
}
