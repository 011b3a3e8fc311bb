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
};
