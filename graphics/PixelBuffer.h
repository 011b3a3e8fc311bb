// A plain block of 16-bit pixels, row stride = width.
#pragma once
#include <cstdint>

#include "base/Heap.h"

class PixelBuffer : public HeapObject {
public:
    // Allocates width x height pixels from the heap; owned.
    static PixelBuffer* CreateOwning(int32_t width, int32_t height);
    // Refers to memory someone else owns; writes the start-up pattern into it
    // (pixel i becomes the low 16 bits of i >> 4) when it is not empty.
    static PixelBuffer* CreateReferring(uint16_t* pixels, int32_t width, int32_t height);
    ~PixelBuffer();   // frees the pixel memory only when owned

    uint8_t owned = 0;
    uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};
