// The base of every widget: a rectangle on a screen, relative to the screen's
// origin, that draws itself and may answer a tap with its command id.
#pragma once
#include <cstdint>

#include "base/Heap.h"

class Screen;

class Widget : public HeapObject {
public:
    Widget(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);
    // Clears enabled and fills the rectangle with 0xDE.
    virtual ~Widget();

    virtual void Refresh(Screen* screen);
    virtual void Draw(Screen* screen);
    // (x, y) on the back surface; true when the tap is taken. The base kind
    // uses the exact hit test.
    virtual bool StylusDown(Screen* screen, int32_t x, int32_t y);

    int32_t id;
    uint8_t enabled;
    int32_t x, y;
    int32_t width, height;

protected:
    // Id -1 is inert; inside the rectangle (right and bottom edges excluded)
    // the tap is taken, and sent to the screen when enabled.
    bool HitExact(Screen* screen, int32_t px, int32_t py);
    // The rectangle grown by 2 on every side; a tap inside is always sent,
    // whatever the id and the enabled flag.
    bool HitWithMargin(Screen* screen, int32_t px, int32_t py);
};
