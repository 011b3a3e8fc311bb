// The widget base: its two hit tests.
#include "ui/Widget.h"

#include "ui/DestroyedPattern.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"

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

bool Widget::Covers(const Screen* screen, int32_t px, int32_t py) const {
    return id != -1 && InsideExact(screen, px, py);
}

Widget::Look Widget::CurrentLook(const Screen* screen) const {
    const ScreenManager* manager = screen ? screen->manager : nullptr;
    if (id <= 0 || !enabled || !manager) return kLookPlain;
    if (manager->Pressed(screen, this)) return kLookPressed;
    return manager->Lit(screen, this) ? kLookLit : kLookPlain;
}

bool Widget::InsideExact(const Screen* screen, int32_t px, int32_t py) const {
    int32_t left = screen->originX + x;
    int32_t top = screen->originY + y;
    return px >= left && px < left + width && py >= top && py < top + height;
}

bool Widget::InsideWithMargin(const Screen* screen, int32_t px, int32_t py) const {
    int32_t left = screen->originX + x;
    int32_t top = screen->originY + y;
    return px >= left - 2 && px < left + width + 2 && py >= top - 2 && py < top + height + 2;
}

// Both tests return straight after OnCommand without touching the widget:
// the command may close the screen and delete the widget with it. The press
// is noted first, for the look while the stylus stays on it.
bool Widget::HitExact(Screen* screen, int32_t px, int32_t py) {
    if (id == -1 || !InsideExact(screen, px, py)) return false;
    // A disabled widget swallows the tap silently, as designed.
    if (!enabled) return true;
    if (screen->manager) screen->manager->NotePress(screen, this);
    screen->OnCommand(id, this, px - (screen->originX + x), py - (screen->originY + y));
    return true;
}

bool Widget::HitWithMargin(Screen* screen, int32_t px, int32_t py) {
    if (!InsideWithMargin(screen, px, py)) return false;
    if (screen->manager) screen->manager->NotePress(screen, this);
    screen->OnCommand(id, this, px - (screen->originX + x), py - (screen->originY + y));
    return true;
}
