/*
 * Looks for a help flag from index 0, as main strips the command name.
 */
#include <cstring>

#include "tools/Tools.h"

bool WantsHelp(int argc, char** argv) {
    for (int i = 0; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    }
    return false;
}
