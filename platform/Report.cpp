// Reports on stderr.
#include "platform/Report.h"

#include <cstdio>

// Prints one prefixed line and flushes it; null prints as empty.
void PlatformReport(const char* line) {
    std::fprintf(stderr, "beamset: %s\n", line ? line : "");
    std::fflush(stderr);
}
