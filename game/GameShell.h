// The application shell: the framework subclass that owns the display, the
// landscape back buffer and the frame view, runs the frame and turns stylus
// points from the portrait display into landscape points.
#pragma once
#include <cstdint>

#include "base/Point.h"
#include "platform/Framework.h"
#include "world/GamePacks.h"

class Display;
class PixelBuffer;

// A level to start in instead of the intro (the --pack and --level options).
struct LevelStart {
    const char* packName;
    GameMode mode;
    int32_t level;
};

class GameShell : public GameFramework {
public:
    static const uint32_t kApplicationId = 0x0B6BE65F;

    GameShell();
    ~GameShell() override;

    // Window, display, Game, install path, buffers, Init; false ends the run
    // without a message loop.
    bool StartUp();
    bool StartLevel(const LevelStart& start);

    bool OnStart() override;
    void OnDestroy() override;
    bool OnFrame() override;
    void OnDeactivate() override;
    void OnActivate() override;
    void OnKeyDown(int32_t key) override;
    void OnKeyUp(int32_t key) override;
    void OnWheel(int32_t steps) override;
    void OnStylusDown(int32_t x, int32_t y) override;
    void OnStylusMove(int32_t x, int32_t y) override;
    void OnStylusUp(int32_t x, int32_t y) override;
    void OnHover(int32_t x, int32_t y) override;
    void OnHoverEnd() override;

    int32_t orientationRequest = 0;
    Display* display = nullptr;
    PixelBuffer* backBuffer = nullptr;
    PixelBuffer* frameView = nullptr;
    void* backlight = nullptr;
    // Not the design's: a level to start in, nullptr for the intro.
    const LevelStart* levelStart = nullptr;
    // Why start-up failed, when it was the level start; empty otherwise.
    char startError[128] = {};
};

// Portrait window point (each coordinate taken as unsigned 16-bit) to
// landscape surface point: x = 319 - y, y = x.
Point PortraitToLandscapePoint(int32_t x, int32_t y);

// The quarter turn of one frame: landscape pixel (lx, ly) of the 320 x 240
// source goes to portrait column ly of row 319 - lx; destination rows are
// portraitPitchBytes apart.
void QuarterTurnCopy(const uint16_t* landscape, uint16_t* portrait, int32_t portraitPitchBytes);

// The entry point's work: builds the shell, starts it, runs the loop, tears it
// down. Returns the program's exit status: 0, or 2 when the level to start in
// did not load (one line on stderr says why).
int RunGameShell(const LevelStart* levelStart = nullptr);
