// The screen manager: the stack walks, pacing and stylus routing.
#include "ui/ScreenManager.h"

#include "base/Ticks.h"
#include "graphics/Bitmap.h"
#include "ui/HintLabel.h"
#include "ui/Screen.h"
#include "ui/UiContext.h"
#include "ui/Widget.h"

namespace {
// The rectangle is in back surface coordinates: an origin of 100 and a widget x of 20 give left
// 120.
ScreenManager::WidgetMark MarkOf(const Screen* screen, const Widget* widget) {
    return ScreenManager::WidgetMark{screen, screen->originX + widget->x, screen->originY + widget->y, widget->width,
                                     widget->height};
}

bool Marks(const ScreenManager::WidgetMark& mark, const Screen* screen, const Widget* widget) {
    // An empty mark has a null screen and matches nothing. Returning here also keeps a null screen
    // from reaching MarkOf, which dereferences it.
    if (!mark.screen || mark.screen != screen) return false;
    ScreenManager::WidgetMark now = MarkOf(screen, widget);
    // A widget that has moved or changed size since it was marked no longer matches, nor does one
    // whose screen's origin has moved.
    return mark.left == now.left && mark.top == now.top && mark.width == now.width && mark.height == now.height;
}
}  // namespace

ScreenManager::ScreenManager(UiContext* game) : game(game) {
    hint = new HintLabel(game);
}

ScreenManager::~ScreenManager() {
    delete buttonArt;
    buttonArt = nullptr;
    delete hint;
    hint = nullptr;
    capture = nullptr;
    // Done last but still inside the body, because each dying screen with this manager reads
    // capture and calls ForgetScreen; the fields those use must still exist.
    screens.Clear();
}

void ScreenManager::Push(Screen* screen) {
    if (!screen) return;
    // Comes before the add, so the button art is loaded by the time the first screen is drawn.
    Activate();
    // The list owns what is pushed; a screen it cannot hold is deleted.
    if (!screens.Add(screen)) delete screen;
    // Whatever was lit lies under the new screen now.
    EndHover();
}

void ScreenManager::Activate() {
    if (active) return;
    active = 1;
    capture = nullptr;
    buttonArt = new Bitmap(game ? game->BackSurface() : nullptr);
    if (buttonArt) buttonArt->LoadFromFile(game, "FrontEnd\\Button22.tga");
    // Gives the first Step a real tick to measure its frame period from, instead of 0.
    lastFrameTick = Ticks();
}

void ScreenManager::CloseAll() { screens.CloseAll(); }

void ScreenManager::FadeOut(Screen* screen) {
    if (screen) screen->HasFadedOut();
}

// Screens may close themselves or push others inside any walk: every index is
// checked against the count as it stands before the call.
void ScreenManager::UpdateScreens() {
    for (int32_t i = screens.count - 1; i >= 0; i--) {
        if (i >= screens.count) break;
        screens.items[i]->Update();
    }
}

void ScreenManager::Step() {
    if (screens.count == 0) return;
    UpdateScreens();
    // The stack was checked before the update. If the update closed the last screen, this loop
    // draws nothing, but the hint and the wait still run once.
    for (int32_t i = 0; i < screens.count; i++) screens.items[i]->Draw();
    if (hint) hint->Draw();
    lastFrameTick = WaitForFramePeriod(lastFrameTick);
}

bool ScreenManager::StylusDown(Point point) {
    stylusDown = 1;
    stylusPoint = point;
    stylusConsumed = 0;
    // Cleared before the walk, not after it: the widget that takes the tap calls NotePress during
    // the walk, and a later reset would wipe that mark.
    pressed = WidgetMark{};
    EndHover();
    for (int32_t i = screens.count - 1; i >= 0; i--) {
        if (i >= screens.count) break;
        if (screens.items[i]->StylusDown(point.x, point.y)) {
            stylusConsumed = 1;
            break;
        }
    }
    // The answer is kept, and StylusMove and StylusUp return it again until the next stylus-down.
    return stylusConsumed != 0;
}

bool ScreenManager::KeyDown(int32_t key) {
    if (screens.count == 0) return false;
    screens.items[screens.count - 1]->KeyDown(key);
    // True whatever the screen answered. The screen may have closed itself on the key, so it is
    // not looked at again.
    return true;
}

bool ScreenManager::Wheel(int32_t steps) {
    if (screens.count == 0) return false;
    screens.items[screens.count - 1]->Wheel(steps);
    return true;
}

bool ScreenManager::StylusMove(Point point) {
    // Pressed tests this point, so a button stops looking pressed when the stylus slides off it
    // and looks pressed again when it slides back; the mark is not changed here.
    stylusPoint = point;
    if (capture) capture->StylusMove(point.x, point.y);
    return stylusConsumed != 0;
}

bool ScreenManager::StylusUp(Point point) {
    stylusDown = 0;
    stylusPoint = point;
    // Released before the walk, so a capture set by a screen's own StylusUp is not lost.
    capture = nullptr;
    pressed = WidgetMark{};
    for (int32_t i = screens.count - 1; i >= 0; i--) {
        if (i >= screens.count) break;
        screens.items[i]->StylusUp();
    }
    return stylusConsumed != 0;
}

bool ScreenManager::Hover(Point point) {
    // A mouse with its button held is the stylus.
    if (stylusDown) return screens.count > 0;
    // Must be set before the walk, since NoteLit ignores calls while it is 0. Clearing lit as well
    // means that a point over no widget leaves nothing lit.
    hovering = 1;
    lit = WidgetMark{};
    if (screens.count == 0) return false;
    // The stylus-down walk, asking without sending.
    for (int32_t i = screens.count - 1; i >= 0; i--) {
        if (screens.items[i]->Hover(point.x, point.y)) break;
    }
    return true;
}

void ScreenManager::EndHover() {
    hovering = 0;
    lit = WidgetMark{};
}

void ScreenManager::ForgetScreen(const Screen* screen) {
    if (pressed.screen == screen) pressed = WidgetMark{};
    if (lit.screen == screen) lit = WidgetMark{};
}

void ScreenManager::NotePress(const Screen* screen, const Widget* widget) {
    if (screen && widget) pressed = MarkOf(screen, widget);
}

void ScreenManager::NoteLit(const Screen* screen, const Widget* widget) {
    if (screen && widget && hovering) lit = MarkOf(screen, widget);
}

bool ScreenManager::Pressed(const Screen* screen, const Widget* widget) const {
    // Covers is the widget's own test, margin included: a text button with left 100 and width 80
    // stays pressed from x 98 to 181.
    return stylusDown && Marks(pressed, screen, widget) && widget->Covers(screen, stylusPoint.x, stylusPoint.y);
}

bool ScreenManager::Lit(const Screen* screen, const Widget* widget) const {
    return hovering && !stylusDown && Marks(lit, screen, widget);
}
