// A rectangle that darkens what lies under it to a quarter, optionally framed
// by a one-pixel line; exact hit test.
#pragma once
#include <cstdint>

#include "ui/Widget.h"

class Panel : public Widget {
public:
    Panel(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, bool framed)
        : Widget(id, x, y, width, height), framed(framed ? 1 : 0) {}

    void Draw(Screen* screen) override;

    uint8_t framed = 0;
    uint16_t frameColour = 0;   // black
    uint8_t hidden = 0;         // drawn not at all (under a panel of its screen's own), yet still there
};
