// The seam between the framework and the machine: one backend is active per
// run (a real window or headless), chosen at start by the entry point.
#pragma once
#include <cstdint>

#include "platform/Clock.h"

enum PlatformMessageKind : uint8_t {
    kMessageNone,
    kMessageQuit,         // posted by the framework after the window is gone
    kMessageClose,        // the system asks the window to close
    kMessageActivate,
    kMessageDeactivate,
    kMessageKeyDown,
    kMessageKeyUp,
    kMessageStylusDown,   // x, y: portrait points, 0..239 and 0..319
    kMessageStylusMove,
    kMessageStylusUp,
    kMessageWheel,        // y: +1 a notch away from the player (up), -1 towards
    kMessageHover,        // x, y as for the stylus: a mouse moved with no button held
    kMessageHoverEnd,     // the mouse left the picture
};

struct PlatformMessage {
    PlatformMessageKind kind;
    int32_t x;
    int32_t y;
    int32_t key;      // platform/Keys.h codes
    uint8_t repeat;   // key down only: an auto-repeat of a held key
    uint8_t byPosition;   // key only: it came by its place on the keyboard
                          // (platform/KeyPositions.h), so its repeats count
};

class PlatformBackend {
public:
    virtual ~PlatformBackend() {}

    virtual uint32_t Ticks() = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // The date and time of day; the machine's unless the backend keeps a
    // virtual clock.
    virtual WallClockReading WallClock() { return SystemWallClock(); }

    // Returns an opaque window handle, or nullptr when no window can be made
    // (including a second instance, which the backend reports itself).
    virtual void* CreateWindow(uint32_t applicationId, const char* title) = 0;
    virtual void DestroyWindow(void* window) = 0;

    // Takes the next waiting message without blocking; false when none waits.
    virtual bool TakeMessage(PlatformMessage* out) = 0;
    // Blocks until a message comes; false when none ever will.
    virtual bool WaitMessage(PlatformMessage* out) = 0;

    // Shows the portrait frame buffer (240 x 320, rows pitchBytes apart).
    virtual void Present(const uint16_t* portrait, int32_t pitchBytes) = 0;
    // Told after every frame the message loop ran.
    virtual void FrameDone() = 0;
};

// nullptr (the start state) leaves the clock functions on a virtual clock
// that starts at 0, which is what tests and tools get.
void SetPlatformBackend(PlatformBackend* backend);
PlatformBackend* ActivePlatformBackend();
