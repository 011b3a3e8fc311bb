// The 16-bit drawing target: a colour buffer over someone else's memory, its
// bit layout (always 5, 6, 5 in the game), clip rectangle, named colours and
// the reciprocal table of the span fillers.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"
#include "graphics/PixelBuffer.h"

enum NamedColour {
    kBlack, kRed, kDarkRed, kGreen, kYellow, kBlue, kMagenta, kCyan, kWhite, kOrange, kGrey,
    kNamedColourCount
};

struct ClipRect {
    int32_t left, top, right, bottom;   // right and bottom exclusive
};

class Surface : public HeapObject {
public:
    static const int32_t kReciprocalCount = 2047;

    Surface();
    ~Surface();

    void Setup(int32_t width, int32_t height, uint16_t* pixels, int32_t blueBits, int32_t greenBits, int32_t redBits);
    uint16_t PackColour(int32_t red, int32_t green, int32_t blue) const;
    void UnpackColour(uint16_t pixel, int32_t* red, int32_t* green, int32_t* blue) const;
    void Rotate180(bool enabled);
    Point BottomRight() const { return Point{width - 1, height - 1}; }
    Point Centre() const { return Point{width >> 1, height >> 1}; }
    uint16_t* Pixels() const { return colourBuffer ? colourBuffer->pixels : nullptr; }

    PixelBuffer* colourBuffer = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    ClipRect clip = {0, 0, 320, 240};
    uint16_t namedColours[kNamedColourCount] = {};
    int32_t reciprocal[kReciprocalCount] = {};
    int32_t blueBits = 0, greenBits = 0, redBits = 0;
};
