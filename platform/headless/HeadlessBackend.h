// The headless backend: no window, a virtual clock from 0, stylus events and
// shots from a script (and a recorded session's clock values and dates), and an end
// after a given number of frames.
#pragma once
#include <cstdint>

#include "platform/Backend.h"
#include "platform/Script.h"
#include "platform/VirtualClock.h"

class HeadlessBackend : public PlatformBackend {
public:
    // frames: run that many frames, then ask the window to close (-1: never).
    // script may be nullptr; it must outlive the backend.
    HeadlessBackend(int32_t frames, const Script* script);

    // The virtual clock, except where the script's clock lines give a read its value.
    uint32_t Ticks() override;
    void Sleep(uint32_t ms) override { clock.Sleep(ms); }
    // The virtual wall clock, except where the script's date lines give a read its value.
    WallClockReading WallClock() override;
    void* CreateWindow(uint32_t applicationId, const char* title) override;
    void DestroyWindow(void* window) override;
    bool TakeMessage(PlatformMessage* out) override;
    bool WaitMessage(PlatformMessage* out) override;
    void Present(const uint16_t* portrait, int32_t pitchBytes) override;
    void FrameDone() override;

    int32_t FramesRun() const { return player.Frame(); }
    int32_t Presents() const { return presents; }
    bool WindowOpen() const { return windowOpen; }

private:
    VirtualClock clock;
    ScriptPlayer player;
    int32_t presents = 0;
    bool windowOpen = false;
};
