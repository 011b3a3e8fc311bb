// The in-game screen of the train modes: the result panel opens when the
// train has crossed or some time after it has failed, and counts the cargo.
#pragma once
#include <cstdint>

#include "screens/ingame/InGameScreen.h"

class BridgeScreen : public InGameScreen {
public:
    BridgeScreen(ScreenContext* game, World* world);
    ~BridgeScreen() override;

    // Once per frame from the World's drawing: opens the result panel at once
    // on a crossing, 61 updates after a failure is first seen, and closes it
    // when a reset clears both.
    void Update() override;
    // Top bar, then the first of: pause menu, briefing, result panel.
    void Rebuild() override;

    uint8_t failSeen = 0;
    int32_t failTime = 0;

protected:
    // The cargo lost, under the three load rows.
    void AddResultRows() override;
};
