// The install path: an explicit directory, else data/ beside /proc/self/exe (a build
// tree), else ../share/beamset relative to it (an installed game).
#include "platform/InstallPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {
char gOverride[4096];
bool gHasOverride = false;

bool IsDirectory(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool CopyFits(char* out, int32_t outSize, const char* text) {
    size_t n = std::strlen(text);
    if (outSize <= 0 || n + 1 > (size_t)outSize) return false;
    std::memcpy(out, text, n + 1);
    return true;
}
}

void SetInstallPathOverride(const char* dir) {
    gHasOverride = false;
    if (!dir) return;
    size_t n = std::strlen(dir);
    if (n + 1 > sizeof gOverride) return;
    std::memcpy(gOverride, dir, n + 1);
    gHasOverride = true;
}

bool ReadInstallPath(char* out, int32_t outSize) {
    if (gHasOverride) return CopyFits(out, outSize, gOverride);
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return false;
    exe[n] = 0;
    char* slash = std::strrchr(exe, '/');
    if (!slash) return false;
    char candidate[4096 + 32];
    slash[0] = 0;
    std::snprintf(candidate, sizeof candidate, "%s/data", exe);
    if (IsDirectory(candidate)) return CopyFits(out, outSize, candidate);
    // The parent is cut by name rather than joined with "..", so log lines show a plain path.
    slash = std::strrchr(exe, '/');
    if (!slash) return false;
    slash[0] = 0;
    std::snprintf(candidate, sizeof candidate, "%s/share/beamset", exe);
    if (IsDirectory(candidate)) return CopyFits(out, outSize, candidate);
    return false;
}
