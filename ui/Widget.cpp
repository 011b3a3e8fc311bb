// The widget base: its two hit tests.
#include "ui/Widget.h"

#include "ui/DestroyedPattern.h"
#include "ui/Screen.h"

Widget::Widget(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height)
    : id(id), enabled(1), x(x), y(y), width(width), height(height) {}

Widget::~Widget() {
    enabled = 0;
    FillDestroyed(&x, sizeof x);
    FillDestroyed(&y, sizeof y);
    FillDestroyed(&width, sizeof width);
    FillDestroyed(&height, sizeof height);
}

void Widget::Refresh(Screen*) {}

void Widget::Draw(Screen*) {}

bool Widget::StylusDown(Screen* screen, int32_t px, int32_t py) { return HitExact(screen, px, py); }

// Both tests return straight after OnCommand without touching the widget:
// the command may close the screen and delete the widget with it.
bool Widget::HitExact(Screen* screen, int32_t px, int32_t py) {
    if (id == -1) return false;
    int32_t left = screen->originX + x;
    int32_t top = screen->originY + y;
    if (px < left || px >= left + width || py < top || py >= top + height) return false;
    // A disabled widget swallows the tap silently, as designed.
    if (enabled) screen->OnCommand(id, this, px - left, py - top);
    return true;
}

bool Widget::HitWithMargin(Screen* screen, int32_t px, int32_t py) {
    int32_t left = screen->originX + x;
    int32_t top = screen->originY + y;
    if (px < left - 2 || px >= left + width + 2 || py < top - 2 || py >= top + height + 2) return false;
    screen->OnCommand(id, this, px - left, py - top);
    return true;
}
