// The browser backend: the picture on the page's canvas, pointer events as
// the stylus, keys and the wheel, the browser's clock with the frame wait
// spent on animation frames. A scripted run keeps the headless backend's
// virtual clock instead, so its pictures equal a headless run's bit for bit.
#pragma once
#include <cstdint>

#include "platform/Backend.h"
#include "platform/Script.h"
#include "platform/VirtualClock.h"

class WebBackend : public PlatformBackend {
public:
    // frames: run that many frames, then close (-1: never). script may be
    // nullptr; it must outlive the backend.
    WebBackend(int32_t frames, const Script* script);
    ~WebBackend() override;

    uint32_t Ticks() override;
    void Sleep(uint32_t ms) override;
    // A scripted run's is the headless one's; otherwise the browser's.
    WallClockReading WallClock() override;
    void* CreateWindow(uint32_t applicationId, const char* title) override;
    void DestroyWindow(void* window) override;
    bool TakeMessage(PlatformMessage* out) override;
    bool WaitMessage(PlatformMessage* out) override;
    void Present(const uint16_t* portrait, int32_t pitchBytes) override;
    void FrameDone() override;

    // Ends the program with this status once the game is over: a game that
    // waited on the page has no caller left to return to.
    static void EndRun(int status);

private:
    bool TakePageMessage(PlatformMessage* out);

    bool scripted;
    VirtualClock clock;
    ScriptPlayer player;
    // After a wait the clock reads at least the moment waited for, although
    // the animation frame that ended it may come a little early.
    uint32_t clockFloor = 0;
    bool yielded = false;
    bool windowOpen = false;
    uint16_t* landscape = nullptr;   // 320 x 240
    uint8_t* rgba = nullptr;         // the same, as the canvas takes it
};
