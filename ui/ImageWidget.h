// A bitmap region on a screen: buttons and backgrounds alike. Drawn tinted by
// its colour mask, at half brightness while disabled; exact hit test.
#pragma once
#include <cstdint>

#include "ui/Widget.h"

class Bitmap;

class ImageWidget : public Widget {
public:
    // The region (sourceX, sourceY, width, height) of the bitmap at (x, y).
    ImageWidget(int32_t id, Bitmap* bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width,
                int32_t height);
    // The whole bitmap; alignment 4 centres it on (x, y), anything else puts
    // its top-left corner there. A null bitmap makes an empty widget.
    ImageWidget(int32_t id, Bitmap* bitmap, int32_t x, int32_t y, int32_t alignment, bool enabled);

    void Draw(Screen* screen) override;

    Bitmap* bitmap = nullptr;   // not owned
    int32_t sourceX = 0, sourceY = 0;
    uint16_t colourMask = 0xFFFF;
};
