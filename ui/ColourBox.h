// A plain filled rectangle of one colour; exact hit test.
#pragma once
#include <cstdint>

#include "ui/Widget.h"

class ColourBox : public Widget {
public:
    ColourBox(int32_t id, uint16_t colour, int32_t x, int32_t y, int32_t width, int32_t height)
        : Widget(id, x, y, width, height), colour(colour) {}

    void Draw(Screen* screen) override;

    uint16_t colour = 0;
};
