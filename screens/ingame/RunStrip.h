// The run controls on screen while a test runs: a thin strip just above the
// bottom edge's scroll margin, between the columns of the left and right
// scroll arrows, so no designed control moves and stylus scrolling at every
// edge still works. From the left: to the start, a second back, a tick back,
// pause / play, a tick forward, a second forward, the speed (a tap goes to
// the next one), the run's time in seconds, and the timeline from tick 0 to
// the run's end, where a tap or a drag jumps to that tick.
#pragma once
#include <cstdint>


class World;
class Surface;
class UiContext;

// Not a widget: the in-game screen's widgets stay the designed ones, and the
// screen draws the strip and gives it its taps before theirs.
class RunStrip {
public:
    static const int32_t kLeft = 16;
    static const int32_t kTop = 212;
    static const int32_t kWidth = 288;
    static const int32_t kHeight = 14;
    // The buttons, left to right, each kButtonWidth wide with a pixel between.
    enum Button { kHome, kSecondBack, kTickBack, kPlayPause, kTickForward, kSecondForward, kButtonCount };
    static const int32_t kButtonWidth = 16;
    static const int32_t kSpeedLeft = kLeft + kButtonCount * (kButtonWidth + 1);   // 118
    static const int32_t kSpeedWidth = 24;
    static const int32_t kTimeLeft = kSpeedLeft + kSpeedWidth + 1;                   // 143
    static const int32_t kTimeWidth = 28;
    static const int32_t kTimelineLeft = kTimeLeft + kTimeWidth + 2;                 // 173
    static const int32_t kTimelineWidth = kLeft + kWidth - kTimelineLeft - 1;        // 130

    explicit RunStrip(World* world) : world(world) {}

    // Shown while a test runs.
    bool Shown() const;
    void Draw(UiContext* game) const;
    // Taps on a button act at once; a tap on the timeline jumps (the screen
    // then follows the drag with DragTo). True when the strip is shown and
    // the tap is inside it.
    bool StylusDown(int32_t x, int32_t y);
    static bool OnTimeline(int32_t x, int32_t y) {
        return x >= kTimelineLeft && x < kLeft + kWidth && y >= kTop && y < kTop + kHeight;
    }
    // Jumps to the tick under x.
    void DragTo(int32_t x);

    // The tick of the timeline at screen x, clamped to the timeline.
    int32_t TickAt(int32_t x) const;
    // The screen x of a tick on the timeline.
    int32_t XOfTick(int32_t tick) const;

    World* world;

private:
    void DrawButton(Surface& surface, int32_t button) const;
};
