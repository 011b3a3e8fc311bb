// The in-game screen as the World sees it: not on the screen manager's stack
// but owned by the World, which calls it at fixed points of its own frame and
// stylus handling. The bridge and tower screens derive from it.
#pragma once

#include "ui/Screen.h"

class WorldScreen : public Screen {
public:
    explicit WorldScreen(UiContext* game) : Screen(game) {}

    // Drawn after the terrain's back layers and the grid, before the structure.
    virtual void DrawUnderlay() {}
    // A level was loaded or reloaded; Refresh follows.
    virtual void LevelStarted() {}
    // Whether the screen's own menu is open, which holds a test run still.
    virtual bool HoldsRun() const { return false; }
    // Whether a menu of the screen's own is open, under which the stylus
    // neither builds, deletes, moves nor scrolls.
    virtual bool BlocksEditing() const { return false; }
    // The first row of controls the screen draws along the bottom (the run
    // strip while a test runs), which the World's labels keep above; 0
    // while there are none.
    virtual int32_t LabelFloor() const { return 0; }
};
