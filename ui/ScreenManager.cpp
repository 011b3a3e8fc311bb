// The screen manager: the stack walks, pacing and stylus routing.
#include "ui/ScreenManager.h"

#include "base/Ticks.h"
#include "graphics/Bitmap.h"
#include "ui/HintLabel.h"
#include "ui/Screen.h"
#include "ui/UiContext.h"

ScreenManager::ScreenManager(UiContext* game) : game(game) {
    hint = new HintLabel(game);
}

ScreenManager::~ScreenManager() {
    delete buttonArt;
    buttonArt = nullptr;
    delete hint;
    hint = nullptr;
    capture = nullptr;
    screens.Clear();
}

void ScreenManager::Push(Screen* screen) {
    if (!screen) return;
    Activate();
    // The list owns what is pushed; a screen it cannot hold is deleted.
    if (!screens.Add(screen)) delete screen;
}

void ScreenManager::Activate() {
    if (active) return;
    active = 1;
    capture = nullptr;
    buttonArt = new Bitmap(game ? game->BackSurface() : nullptr);
    if (buttonArt) buttonArt->LoadFromFile(game, "FrontEnd\\Button22.tga");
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
    for (int32_t i = 0; i < screens.count; i++) screens.items[i]->Draw();
    if (hint) hint->Draw();
    lastFrameTick = WaitForFramePeriod(lastFrameTick);
}

bool ScreenManager::StylusDown(Point point) {
    stylusDown = 1;
    stylusPoint = point;
    stylusConsumed = 0;
    for (int32_t i = screens.count - 1; i >= 0; i--) {
        if (i >= screens.count) break;
        if (screens.items[i]->StylusDown(point.x, point.y)) {
            stylusConsumed = 1;
            break;
        }
    }
    return stylusConsumed != 0;
}

bool ScreenManager::KeyDown(int32_t key) {
    if (screens.count == 0) return false;
    screens.items[screens.count - 1]->KeyDown(key);
    return true;
}

bool ScreenManager::Wheel(int32_t steps) {
    if (screens.count == 0) return false;
    screens.items[screens.count - 1]->Wheel(steps);
    return true;
}

bool ScreenManager::StylusMove(Point point) {
    stylusPoint = point;
    if (capture) capture->StylusMove(point.x, point.y);
    return stylusConsumed != 0;
}

bool ScreenManager::StylusUp(Point point) {
    stylusDown = 0;
    stylusPoint = point;
    capture = nullptr;
    for (int32_t i = screens.count - 1; i >= 0; i--) {
        if (i >= screens.count) break;
        screens.items[i]->StylusUp();
    }
    return stylusConsumed != 0;
}
