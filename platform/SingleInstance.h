// The single-instance rule: one running game per install directory, held
// through an advisory lock on a file there. The lock goes with the process.
#pragma once
#include <cstdint>

class SingleInstanceLock {
public:
    ~SingleInstanceLock() { Release(); }
    // False when another process holds the lock. A directory where the lock
    // file cannot be made is not guarded: the game still runs.
    bool Acquire(const char* directory, uint32_t applicationId);
    void Release();
    bool Held() const { return fd >= 0; }

private:
    int fd = -1;
};
