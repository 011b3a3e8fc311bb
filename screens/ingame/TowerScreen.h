// The in-game screen of the tower mode: judged by height 250 frames after a
// test starts, with a progress box until then, and a height scale drawn into
// the scene with a smoothed marker at the tower's top and the target line.
#pragma once
#include <cstdint>

#include "screens/ingame/InGameScreen.h"

class TowerScreen : public InGameScreen {
public:
    TowerScreen(ScreenContext* game, World* world);
    ~TowerScreen() override;

    // The in-game screen's drawing, then the progress box while a test runs
    // unjudged.
    void Draw() override;
    // Once per frame from the World's drawing: opens the result panel once
    // the test has run its frames, closes it after a reset, and moves the
    // marker towards the tower's top.
    void Update() override;
    // The height scale, the marker with the tower's height and the target line.
    void DrawUnderlay() override;
    // Top bar, result panel, then pause menu or briefing, then the target text.
    void Rebuild() override;

    // The top of the structure is at or above the level's target line now
    // (the line's colour; the run's verdict is the test run's).
    bool TargetReached() const;

    int32_t markerTop = 0;     // world y
    int32_t markerSpeed = 0;   // world units per update
    char targetText[20] = {};

};
