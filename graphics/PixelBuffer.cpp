// A plain block of 16-bit pixels, owned or referring to someone else's memory.
#include "graphics/PixelBuffer.h"

// Pixel memory comes either from the heap or from the caller, and the owned flag tells the
// destructor which. A size of zero or less, or a failed pixel allocation, still returns an object
// with null pixels, so test pixels too.
PixelBuffer* PixelBuffer::CreateOwning(int32_t width, int32_t height) {
    PixelBuffer* buffer = new PixelBuffer;
    if (!buffer) return nullptr;
    buffer->width = width;
    buffer->height = height;
    if (width > 0 && height > 0) {
        buffer->pixels = (uint16_t*)HeapAlloc((size_t)width * (size_t)height * 2);
        buffer->owned = buffer->pixels ? 1 : 0;
    }
    return buffer;
}

PixelBuffer* PixelBuffer::CreateReferring(uint16_t* pixels, int32_t width, int32_t height) {
    PixelBuffer* buffer = new PixelBuffer;
    if (!buffer) return nullptr;
    buffer->pixels = pixels;
    buffer->width = width;
    buffer->height = height;
    buffer->owned = 0;
    if (pixels && width > 0 && height > 0) {
        // Start-up pattern, overwritten by the first frame.
        int32_t count = width * height;
        // Runs of 16 pixels share a value: 0 to 15 become 0, 16 to 31 become 1.
        for (int32_t i = 0; i < count; i++) pixels[i] = (uint16_t)(i >> 4);
    }
    return buffer;
}

PixelBuffer::~PixelBuffer() {
    if (owned) HeapFree(pixels);
    pixels = nullptr;
    owned = 0;
}
