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
    // Whether StylusDown would take a tap at (x, y), sending nothing: the
    // kind's own hit test. Hover and the pressed look go by it.
    virtual bool Covers(const Screen* screen, int32_t x, int32_t y) const;

    // How a widget that sends commands is drawn beyond its design: pressed
    // while the stylus holds it, lit while the mouse is over it.
    enum Look : uint8_t { kLookPlain, kLookLit, kLookPressed };
    // Plain for an id of 0 or below and while disabled: those send nothing
    // the player could mean.
    Look CurrentLook(const Screen* screen) const;

    int32_t id;
    uint8_t enabled;
    int32_t x, y;
    int32_t width, height;

protected:
    // The rectangle on the back surface, as is and grown by 2 on every side.
    bool InsideExact(const Screen* screen, int32_t px, int32_t py) const;
    bool InsideWithMargin(const Screen* screen, int32_t px, int32_t py) const;
    // Id -1 is inert; inside the rectangle (right and bottom edges excluded)
    // the tap is taken, and sent to the screen when enabled.
    bool HitExact(Screen* screen, int32_t px, int32_t py);
    // The rectangle grown by 2 on every side; a tap inside is always sent,
    // whatever the id and the enabled flag.
    bool HitWithMargin(Screen* screen, int32_t px, int32_t py);
};
