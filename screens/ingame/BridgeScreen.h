// The in-game screen of the train modes: the pause menu, the briefing, and
// the result panel that opens when the train has crossed or has failed.
#pragma once
#include <cstdint>

#include "screens/ingame/InGameScreen.h"

class BridgeScreen : public InGameScreen {
public:
    BridgeScreen(ScreenContext* game, World* world);
    ~BridgeScreen() override;

    void Refresh() override;
    // Scroll arrows, widgets and children, then the material box while building.
    void Draw() override;
    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    // Once per frame from the World's drawing: opens the result panel at once
    // on a crossing, 61 updates after a failure is first seen, and closes it
    // when a reset clears both.
    void Update() override;
    void LevelStarted() override;
    // Top bar, then the first of: pause menu, briefing, result panel.
    void Rebuild() override;

    int32_t updateCount = 0;
    uint8_t briefingShown = 0;
    uint8_t resultShown = 0;
    uint8_t failSeen = 0;
    int32_t failTime = 0;

private:
    bool TrainHasPassed() const;
    bool TrainHasFailed() const;
};
