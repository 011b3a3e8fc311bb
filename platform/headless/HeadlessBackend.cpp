// The headless backend: everything a window gives, without one.
#include "platform/headless/HeadlessBackend.h"

HeadlessBackend::HeadlessBackend(int32_t frames, const Script* script) {
    player.Start(script, frames);
}

uint32_t HeadlessBackend::Ticks() {
    uint32_t recorded;
    if (player.TakeClockValue(&recorded)) clock.Set(recorded);
    return clock.Ticks();
}

WallClockReading HeadlessBackend::WallClock() {
    WallClockReading recorded;
    if (player.TakeWallClock(&recorded)) return recorded;
    return VirtualWallClock(clock.Ticks());
}

void* HeadlessBackend::CreateWindow(uint32_t applicationId, const char* title) {
    (void)applicationId;
    (void)title;
    if (windowOpen) return nullptr;
    windowOpen = true;
    return this;
}

void HeadlessBackend::DestroyWindow(void* window) {
    if (window == this) windowOpen = false;
}

bool HeadlessBackend::TakeMessage(PlatformMessage* out) {
    return player.TakeMessage(out);
}

bool HeadlessBackend::WaitMessage(PlatformMessage* out) {
    // Nothing outside the script can wake a headless run.
    return TakeMessage(out);
}

void HeadlessBackend::Present(const uint16_t* portrait, int32_t pitchBytes) {
    presents++;
    player.ShootFrame(portrait, pitchBytes);
}

void HeadlessBackend::FrameDone() {
    player.FrameDone();
}
