// The player's directory on a desktop system (XDG base directories).
#include "platform/UserDir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
char gDirectory[4096];
bool gReported = false;

bool Fits(const char* a, const char* b, char* out, int32_t outSize) {
    size_t n = std::strlen(a) + std::strlen(b);
    if (outSize <= 0 || n + 1 > (size_t)outSize) return false;
    std::snprintf(out, (size_t)outSize, "%s%s", a, b);
    return true;
}

bool IsDirectory(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
}

bool SetUserDirectory(const char* dir) {
    gDirectory[0] = 0;
    gReported = false;
    if (!dir || !*dir || std::strchr(dir, '\\')) return false;
    char path[sizeof gDirectory];
    if (dir[0] == '/') {
        if (!Fits(dir, "", path, sizeof path)) return false;
    } else {
        char cwd[sizeof gDirectory];
        if (!getcwd(cwd, sizeof cwd) || std::strchr(cwd, '\\')) return false;
        if (std::strlen(cwd) + 1 + std::strlen(dir) + 1 > sizeof path) return false;
        std::strcat(std::strcat(std::strcpy(path, cwd), "/"), dir);
    }
    size_t n = std::strlen(path);
    while (n > 1 && path[n - 1] == '/') path[--n] = 0;
    std::memcpy(gDirectory, path, n + 1);
    return true;
}

const char* UserDirectory() { return gDirectory; }

bool DefaultUserDirectory(char* out, int32_t outSize) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG says a relative XDG_DATA_HOME is to be ignored.
    if (xdg && xdg[0] == '/') return Fits(xdg, "/beamset", out, outSize);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return Fits(home, "/.local/share/beamset", out, outSize);
    return false;
}

bool PrepareUserDirectory() {
    if (!gDirectory[0]) return false;
    if (IsDirectory(gDirectory)) return true;
    char path[sizeof gDirectory];
    std::memcpy(path, gDirectory, sizeof path);
    for (char* p = path + 1; *p; p++) {
        if (*p != '/') continue;
        *p = 0;
        if (mkdir(path, 0755) != 0 && errno != EEXIST) break;
        *p = '/';
    }
    if (mkdir(gDirectory, 0755) != 0 && errno != EEXIST) return false;
    return IsDirectory(gDirectory);
}

void ReportUserDirectoryUnwritable() {
    if (gReported) return;
    gReported = true;
    std::fprintf(stderr, "beamset: cannot write to the player directory %s; the game runs but does not keep changes\n",
                 gDirectory[0] ? gDirectory : "(none)");
}

void ForEachFileIn(const char* dir, void (*visit)(const char* name, void* user), void* user) {
    DIR* d = dir ? opendir(dir) : nullptr;
    if (!d) return;
    while (dirent* e = readdir(d)) {
        char path[sizeof gDirectory];
        if (std::snprintf(path, sizeof path, "%s/%s", dir, e->d_name) >= (int)sizeof path) continue;
        struct stat st;
        if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) visit(e->d_name, user);
    }
    closedir(d);
}
