// Single instance through flock on "PHAL_FRAMEWORK_<application id>.lock".
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

bool SingleInstanceLock::Acquire(const char* directory, uint32_t applicationId) {
    Release();
    char path[4352];
    int n = std::snprintf(path, sizeof path, "%s/PHAL_FRAMEWORK_%08X.lock", directory && *directory ? directory : ".",
                          applicationId);
    if (n < 0 || n >= (int)sizeof path) return true;
    int f = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (f < 0) return true;
    if (flock(f, LOCK_EX | LOCK_NB) != 0) {
        bool busy = errno == EWOULDBLOCK;
        close(f);
        return !busy;
    }
    fd = f;
    return true;
}

void SingleInstanceLock::Release() {
    if (fd < 0) return;
    flock(fd, LOCK_UN);
    close(fd);
    fd = -1;
}
