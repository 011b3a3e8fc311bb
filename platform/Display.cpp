// The display's frame buffer and its hand-over to the active backend.
#include "platform/Display.h"

#include <cstdlib>
#include <new>

#include "platform/Backend.h"

// Owns one zeroed pixel buffer that lives as long as the display. The inFrame flag links the
// calls: BeginFrame sets it, GetBufferDescription gives out pixels only while it is set, and
// Present clears it.
Display* Display::Create(void* window, DisplayParameters* parameters) {
    if (!window || !parameters) return nullptr;
    Display* display = new (std::nothrow) Display;
    if (!display) return nullptr;
    display->frameBuffer = (uint16_t*)std::calloc((size_t)kWidth * kHeight, sizeof(uint16_t));
    if (!display->frameBuffer) {
        // The destructor frees a null buffer here, which std::free allows.
        delete display;
        return nullptr;
    }
    parameters->width = kWidth;
    parameters->height = kHeight;
    parameters->orientation = 0;
    parameters->swapEffect = 1;
    return display;
}

Display::~Display() { std::free(frameBuffer); }

bool Display::BeginFrame() {
    inFrame = 1;
    framesBegun++;
    return true;
}

void Display::GetBufferDescription(DisplayBufferDescription* out) const {
    out->width = kWidth;
    out->height = kHeight;
    out->pitch = kPitch;
    out->pixels = inFrame ? frameBuffer : nullptr;
}

bool Display::Present(uint32_t flags) {
    (void)flags;
    if (!inFrame) return false;
    inFrame = 0;
    framesPresented++;
    // With no backend the frame still counts as presented and the call succeeds.
    if (PlatformBackend* backend = ActivePlatformBackend()) backend->Present(frameBuffer, kPitch);
    return true;
}

void Display::Release() { delete this; }
