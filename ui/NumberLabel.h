// A signed decimal number in one colour, placed like a text label; taps
// within 2 pixels of it are sent whatever its id.
#pragma once
#include <cstdint>

#include "ui/Widget.h"

class Font;

class NumberLabel : public Widget {
public:
    // Alignment 1 (top-left).
    NumberLabel(int32_t id, Font* font, int32_t red, int32_t green, int32_t blue, int32_t value, int32_t x, int32_t y);
    NumberLabel(int32_t id, Font* font, int32_t red, int32_t green, int32_t blue, int32_t value, int32_t x, int32_t y,
                int32_t alignment);

    void Draw(Screen* screen) override;
    bool StylusDown(Screen* screen, int32_t px, int32_t py) override;
    bool Covers(const Screen* screen, int32_t px, int32_t py) const override;

    // Formats the value and lays the label out anew.
    void SetValue(int32_t newValue);

    Font* font = nullptr;   // not owned
    int32_t value = 0;
    int32_t red = 0, green = 0, blue = 0;
    int32_t length = 0;
    int32_t alignment = 0;
    int32_t anchorX = 0, anchorY = 0;
    char text[12] = {};   // the value as drawn: "-2147483648" fits
};
