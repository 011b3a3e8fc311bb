// A millisecond clock that only moves when someone waits on it, so runs
// without a window replay the same frame timing every time.
#pragma once
#include <cstdint>

class VirtualClock {
public:
    uint32_t Ticks() const { return now; }
    void Sleep(uint32_t ms) { now += ms; }   // wraps like the real tick count
    void Reset() { now = 0; }
    // A replayed session's clock reads: the clock goes on from there.
    void Set(uint32_t ms) { now = ms; }

private:
    uint32_t now = 0;
};
