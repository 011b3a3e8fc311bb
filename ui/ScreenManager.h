// The stack of menu and dialog screens over the World: per-frame update and
// drawing, frame pacing, stylus routing with capture, and the button art and
// hint label every screen shares.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"
#include "ui/ScreenList.h"

class Bitmap;
class UiContext;
class HintLabel;
class Screen;
class Widget;

class ScreenManager : public HeapObject {
public:

    explicit ScreenManager(UiContext* game);
    // Button art, hint label, then every remaining screen, bottom first.
    ~ScreenManager();

    // The first push activates the manager.
    void Push(Screen* screen);
    // Loads the button art and starts the pacing clock, once. A game started
    // straight in a level, with no screen pushed yet, needs the art for the
    // in-game screen's buttons.
    void Activate();
    void CloseAll();
    // Calls the screen's HasFadedOut at once.
    void FadeOut(Screen* screen);
    // The screen receives stylus moves until the next stylus-up.
    void SetCapture(Screen* screen) { capture = screen; }
    // Every screen's Update, top first.
    void UpdateScreens();
    // Update again, draw bottom to top, the hint label, then wait until a
    // frame period has passed since the previous frame. Nothing at all while
    // no screen is stacked.
    void Step();
    // Points on the back surface; true when the last stylus-down was taken
    // by a screen.
    bool StylusDown(Point point);
    bool StylusMove(Point point);
    bool StylusUp(Point point);

    // A desktop key or wheel notch for the top screen only: a menu over the
    // play keeps them from the play. True while any screen is stacked.
    bool KeyDown(int32_t key);
    bool Wheel(int32_t steps);

    // The mouse over the picture with no button held (points as for the
    // stylus): the widget that a tap there would reach, in the stylus-down
    // walk, is lit. Nothing else changes, and nothing while the stylus is
    // down. True while any screen is stacked; with none the caller offers
    // the point to the in-game screen (Screen::Hover).
    bool Hover(Point point);
    // The mouse left the picture: nothing is lit.
    void EndHover();

    // A screen going away: none of its widgets is pressed or lit any more.
    void ForgetScreen(const Screen* screen);
    // Noted by a widget as it sends its command on a stylus-down.
    void NotePress(const Screen* screen, const Widget* widget);
    // Noted by Screen::Hover for the widget under the mouse.
    void NoteLit(const Screen* screen, const Widget* widget);
    // Whether the widget of that screen is to be drawn pressed: the stylus
    // went down on it and is still held within its reach. A widget its
    // screen rebuilt in the same place (the test button turned stop button,
    // a tool lit) counts as the same.
    bool Pressed(const Screen* screen, const Widget* widget) const;
    // Whether it is the widget under the mouse, while no stylus is down.
    bool Lit(const Screen* screen, const Widget* widget) const;

    HintLabel* Hint() const { return hint; }
    Bitmap* ButtonArt() const { return buttonArt; }

    ScreenList screens;
    UiContext* game;
    Bitmap* buttonArt = nullptr;   // owned
    HintLabel* hint = nullptr;     // owned
    uint8_t stylusConsumed = 0;
    uint8_t active = 0;
    Screen* capture = nullptr;
    uint32_t lastFrameTick = 0;
    uint8_t stylusDown = 0;
    Point stylusPoint = {0, 0};

    // Not the design's (its widgets have neither look): which widget the
    // stylus holds and which the mouse is over, each by its screen and its
    // rectangle on the back surface, so that a widget deleted by its own
    // command leaves nothing to point to. The screen pointer is only compared.
    struct WidgetMark {
        const Screen* screen;
        int32_t left, top, width, height;
    };
    WidgetMark pressed = {};
    WidgetMark lit = {};
    uint8_t hovering = 0;   // a mouse with no button held is over the picture
};
