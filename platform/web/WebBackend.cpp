// The page side lives in platform/web/page.js; these calls reach it through
// Module.beamsetWeb.
#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/KeyPositions.h"
#include "platform/Keys.h"
#include "platform/PortraitView.h"

namespace {
const int32_t kWidth = 320;
const int32_t kHeight = 240;

// Animation frames come every 16.7 ms at 60 Hz: a wait ends on the first one
// within half a refresh of its end, so two of them make the 33 ms frame.
EM_ASYNC_JS(void, WaitOnAnimationFrames, (double ms), {
    await Module.beamsetWeb.waitOnAnimationFrames(ms);
});

// A scripted run only gives the page a moment between frames.
EM_ASYNC_JS(void, YieldToPage, (), {
    await Module.beamsetWeb.yieldToPage();
});

// A frame that never waited (a slow machine) still lets the page paint.
EM_ASYNC_JS(void, WaitOneAnimationFrame, (), {
    await Module.beamsetWeb.waitOnAnimationFrames(0);
});

EM_ASYNC_JS(void, WaitForPageInput, (), {
    await Module.beamsetWeb.waitForInput();
});

// Fills kind, x, y (landscape stylus or hover point; wheel notches in y), key (what
// the layout types, 0 for nothing), repeat, the key's KeyPosition; 0 when
// nothing waits.
EM_JS(int, TakePageEvent, (int32_t* out), {
    return Module.beamsetWeb.takeEvent(out);
});

EM_JS(void, ShowPicture, (const uint8_t* rgba, int width, int height), {
    Module.beamsetWeb.show(rgba, width, height);
});

EM_JS(double, PageNow, (), {
    return performance.now();
});

// Channels widened as the PNG shots widen them, so the canvas shows the
// colours a shot holds.
void ToRgba(const uint16_t* landscape, uint8_t* rgba) {
    for (int32_t i = 0; i < kWidth * kHeight; i++) {
        uint16_t p = landscape[i];
        rgba[i * 4 + 0] = (uint8_t)(((p >> 11) & 31) * 255 / 31);
        rgba[i * 4 + 1] = (uint8_t)(((p >> 5) & 63) * 255 / 63);
        rgba[i * 4 + 2] = (uint8_t)((p & 31) * 255 / 31);
        rgba[i * 4 + 3] = 255;
    }
}
}  // namespace

WebBackend::WebBackend(int32_t frames, const Script* script) : scripted(script != nullptr) {
    player.Start(script, frames);
}

WebBackend::~WebBackend() {
    std::free(landscape);
    std::free(rgba);
}

uint32_t WebBackend::Ticks() {
    if (scripted) {
        // As headless: a recorded session's clock lines set the clock.
        uint32_t recorded;
        if (player.TakeClockValue(&recorded)) clock.Set(recorded);
        return clock.Ticks();
    }
    uint32_t now = (uint32_t)(uint64_t)PageNow();
    return (int32_t)(clockFloor - now) > 0 ? clockFloor : now;
}

WallClockReading WebBackend::WallClock() {
    if (!scripted) return SystemWallClock();
    WallClockReading recorded;
    if (player.TakeWallClock(&recorded)) return recorded;
    return VirtualWallClock(clock.Ticks());
}

void WebBackend::Sleep(uint32_t ms) {
    if (scripted) {
        clock.Sleep(ms);
        return;
    }
    uint32_t until = Ticks() + ms;
    WaitOnAnimationFrames((double)ms);
    clockFloor = until;
    yielded = true;
}

void* WebBackend::CreateWindow(uint32_t applicationId, const char* title) {
    (void)applicationId;
    (void)title;
    if (windowOpen) return nullptr;
    if (!landscape) landscape = (uint16_t*)std::calloc((size_t)kWidth * kHeight, sizeof(uint16_t));
    if (!rgba) rgba = (uint8_t*)std::calloc((size_t)kWidth * kHeight, 4);
    if (!landscape || !rgba) return nullptr;
    windowOpen = true;
    return this;
}

void WebBackend::DestroyWindow(void* window) {
    if (window == this) windowOpen = false;
}

bool WebBackend::TakePageMessage(PlatformMessage* out) {
    int32_t event[6];
    if (!TakePageEvent(event)) return false;
    *out = PlatformMessage{};
    out->kind = (PlatformMessageKind)event[0];
    if (out->kind == kMessageStylusDown || out->kind == kMessageStylusMove || out->kind == kMessageStylusUp ||
        out->kind == kMessageHover) {
        LandscapeToPortraitPoint(event[1], event[2], &out->x, &out->y);
    } else {
        out->y = event[2];
    }
    if (out->kind == kMessageKeyDown || out->kind == kMessageKeyUp) {
        KeyPosition position = event[5] > 0 && event[5] < kPositionCount ? (KeyPosition)event[5] : kPositionNone;
        DeliveredKey k = DeliverKey(position, event[3], (event[3] & kKeyCtrl) != 0, KeysByPosition());
        if (k.key == 0) return TakePageMessage(out);   // a place the game has no use for now
        out->key = k.key;
        out->byPosition = k.byPosition;
        out->repeat = event[4] ? 1 : 0;
    }
    return true;
}

bool WebBackend::TakeMessage(PlatformMessage* out) {
    if (player.TakeMessage(out)) return true;
    return TakePageMessage(out);
}

bool WebBackend::WaitMessage(PlatformMessage* out) {
    for (;;) {
        if (TakeMessage(out)) return true;
        WaitForPageInput();
        yielded = true;
    }
}

void WebBackend::Present(const uint16_t* portrait, int32_t pitchBytes) {
    if (!windowOpen) return;
    PortraitToLandscape(portrait, pitchBytes, landscape);
    ToRgba(landscape, rgba);
    ShowPicture(rgba, kWidth, kHeight);
    player.ShootFrame(portrait, pitchBytes);
}

void WebBackend::EndRun(int status) {
    emscripten_force_exit(status);
}

void WebBackend::FrameDone() {
    player.FrameDone();
    if (scripted) {
        YieldToPage();
    } else if (!yielded) {
        WaitOneAnimationFrame();
    }
    yielded = false;
}
