// The run controls strip: drawn from the watch's state every frame, acting
// on the watch directly.
#include "screens/ingame/RunStrip.h"

#include "files/Text.h"
#include "graphics/Font.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"
#include "ui/UiContext.h"
#include "world/RunWatch.h"
#include "world/TestRun.h"
#include "world/World.h"
#include "world/WorldScreen.h"

namespace {
const int32_t kSmallOutlinedFont = 3;
const char* const kSpeedNames[RunWatch::kSpeedCount] = {"x1/4", "x1", "x2", "x4", "x8"};

// A triangle pointing right (or left), size columns wide and 2 * size - 1 rows high.
void Triangle(Surface& surface, int32_t x, int32_t y, int32_t size, bool right, uint16_t colour) {
    for (int32_t i = 0; i < size; i++) {
        const int32_t column = right ? x + i : x + size - 1 - i;
        FillRect(surface, column, y + i, 1, 2 * (size - i) - 1, colour);
    }
}

int32_t ButtonLeft(int32_t button) { return RunStrip::kLeft + button * (RunStrip::kButtonWidth + 1); }

// A menu or a screen over the run holds it. The pause menu holds it from the
// moment it opens; the watch hears of that only at the next frame's update.
bool Held(const World& world) { return world.watch->held || (world.screen && world.screen->HoldsRun()); }
}  // namespace

bool RunStrip::Shown() const { return world && world->watch && world->watch->Active(); }

int32_t RunStrip::TickAt(int32_t x) const {
    const RunWatch* watch = world ? world->watch : nullptr;
    const int32_t end = watch ? watch->EndTick() : 0;
    int32_t offset = x - kTimelineLeft;
    if (offset < 0) offset = 0;
    if (offset > kTimelineWidth - 1) offset = kTimelineWidth - 1;
    // Rounded to the nearest tick; the last pixel is the end itself.
    return (offset * end + (kTimelineWidth - 1) / 2) / (kTimelineWidth - 1);
}

int32_t RunStrip::XOfTick(int32_t tick) const {
    const RunWatch* watch = world ? world->watch : nullptr;
    const int32_t end = watch ? watch->EndTick() : 0;
    if (end <= 0) return kTimelineLeft;
    if (tick > end) tick = end;
    if (tick < 0) tick = 0;
    return kTimelineLeft + tick * (kTimelineWidth - 1) / end;
}

bool RunStrip::StylusDown(int32_t x, int32_t y) {
    if (!Shown() || x < kLeft || x >= kLeft + kWidth || y < kTop || y >= kTop + kHeight) return false;
    RunWatch* watch = world->watch;
    // The strip takes every tap inside it, gaps included, so none reaches the structure.
    if (Held(*world)) return true;
    if (x >= kTimelineLeft) {
        watch->JumpTo(TickAt(x));
        return true;
    }
    if (x >= kSpeedLeft && x < kSpeedLeft + kSpeedWidth) {
        watch->SetSpeed((watch->speed + 1) % RunWatch::kSpeedCount);
        return true;
    }
    const int32_t button = (x - kLeft) / (kButtonWidth + 1);
    if (button >= kButtonCount || x - ButtonLeft(button) >= kButtonWidth) return true;
    switch (button) {
    case kHome: watch->JumpTo(0); break;
    case kSecondBack: watch->JumpBy(-RunWatch::kSecondTicks); break;
    case kTickBack:
        // A tap on a tick step pauses first, as the keys need.
        watch->paused = 1;
        watch->StepBack();
        break;
    case kPlayPause: watch->TogglePause(); break;
    case kTickForward:
        watch->paused = 1;
        watch->StepForward();
        break;
    case kSecondForward: watch->JumpBy(RunWatch::kSecondTicks); break;
    default: break;
    }
    return true;
}

void RunStrip::DragTo(int32_t x) {
    RunWatch* watch = world ? world->watch : nullptr;
    if (!watch || !watch->Active() || Held(*world)) return;
    watch->JumpTo(TickAt(x));
}

void RunStrip::DrawButton(Surface& surface, int32_t button) const {
    const RunWatch& watch = *world->watch;
    const int32_t x = ButtonLeft(button);
    const int32_t y = kTop + 3;   // the 9-row icons sit in the middle of the 14 rows
    const uint16_t white = surface.namedColours[kWhite];
    DarkenRectQuarter(surface, x, kTop, kButtonWidth, kHeight);
    switch (button) {
    case kHome:
        FillRect(surface, x + 4, y, 2, 9, white);
        Triangle(surface, x + 6, y, 5, false, white);
        break;
    case kSecondBack:
        Triangle(surface, x + 2, y, 5, false, white);
        Triangle(surface, x + 7, y, 5, false, white);
        break;
    case kTickBack:
        Triangle(surface, x + 4, y, 5, false, white);
        FillRect(surface, x + 10, y, 2, 9, white);
        break;
    case kPlayPause:
        if (watch.paused) {
            Triangle(surface, x + 5, y, 5, true, white);
        } else {
            FillRect(surface, x + 4, y, 3, 9, white);
            FillRect(surface, x + 9, y, 3, 9, white);
        }
        break;
    case kTickForward:
        FillRect(surface, x + 4, y, 2, 9, white);
        Triangle(surface, x + 7, y, 5, true, white);
        break;
    case kSecondForward:
        Triangle(surface, x + 4, y, 5, true, white);
        Triangle(surface, x + 9, y, 5, true, white);
        break;
    default: break;
    }
}

void RunStrip::Draw(UiContext* game) const {
    Surface* surface = game ? game->BackSurface() : nullptr;
    if (!surface || !Shown()) return;
    const RunWatch* watch = world->watch;
    for (int32_t b = 0; b < kButtonCount; b++) DrawButton(*surface, b);

    Font* font = game->FontAt(kSmallOutlinedFont);
    DarkenRectQuarter(*surface, kSpeedLeft, kTop, kSpeedWidth, kHeight);
    DarkenRectQuarter(*surface, kTimeLeft, kTop, kTimeWidth, kHeight);
    if (font) {
        const uint16_t speedColour = watch->speed == RunWatch::kNormal ? surface->namedColours[kWhite]
                                                                       : surface->namedColours[kYellow];
        DrawTextCentredTinted(*font, kSpeedNames[watch->speed], kSpeedLeft + kSpeedWidth / 2, kTop + 2, speedColour);
        // Seconds and tenths of the run's own time, 33 ms a tick.
        const int32_t tenths = world->run->tick * World::kTickMs / 100;
        char text[24];
        char number[16];
        FormatDecimal(number, tenths / 10);
        CopyText(text, number);
        AppendText(text, ".");
        FormatDecimal(number, tenths % 10);
        AppendText(text, number);
        DrawTextCentredTinted(*font, text, kTimeLeft + kTimeWidth / 2, kTop + 2, surface->namedColours[kWhite]);
    }

    // The timeline: a dark track, the part the run has been seen to, the
    // first break's tick, the verdict's tick, and the marker of the current tick.
    DarkenRectQuarter(*surface, kTimelineLeft - 1, kTop, kTimelineWidth + 2, kHeight);
    const int32_t trackY = kTop + 6;
    FillRect(*surface, kTimelineLeft, trackY, kTimelineWidth, 2, surface->namedColours[kGrey]);
    const int32_t seenX = XOfTick(watch->seen);
    FillRect(*surface, kTimelineLeft, trackY, seenX - kTimelineLeft + 1, 2, surface->namedColours[kWhite]);
    if (watch->brokeTick >= 0) {
        // A small orange wedge over the track, pointing down at the tick.
        const int32_t x = XOfTick(watch->brokeTick);
        const uint16_t orange = surface->namedColours[kOrange];
        FillRect(*surface, x - 2, kTop + 1, 5, 1, orange);
        FillRect(*surface, x - 1, kTop + 2, 3, 1, orange);
        FillRect(*surface, x, kTop + 3, 1, 3, orange);
    }
    if (watch->decidedTick >= 0) {
        const int32_t colour = watch->decidedState == RunState::kPassed ? kGreen : kRed;
        FillRect(*surface, XOfTick(watch->decidedTick), kTop + 2, 1, kHeight - 4, surface->namedColours[colour]);
    }
    const int32_t shown = watch->Jumping() ? watch->target : world->run->tick;
    FillRect(*surface, XOfTick(shown) - 1, kTop + 1, 3, kHeight - 2, surface->namedColours[kYellow]);
}
