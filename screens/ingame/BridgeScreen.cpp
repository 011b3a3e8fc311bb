// The bridge screen: the watch on the train that opens and closes the result
// panel, and what its presentations hold.
#include "screens/ingame/BridgeScreen.h"

#include "base/Wrap32.h"
#include "files/TextIds.h"
#include "world/Train.h"
#include "world/World.h"

namespace {
// The designed ids of the bridge screen's own items.
const InGameIds kBridgeIds = {10, 7, 8, kTextPhotograph};   // next level, load, save

const int32_t kFailureDelay = 60;      // updates between noticing a failure and showing it
const int32_t kResultRefreshMask = 31; // the panel's figures are rebuilt every 32 updates
const int32_t kCargoRowY = 104;
}  // namespace

BridgeScreen::BridgeScreen(ScreenContext* game, World* world) : InGameScreen(game, world, kBridgeIds) {
    failSeen = 0;
    failTime = 0;
    Rebuild();
}

BridgeScreen::~BridgeScreen() {}

void BridgeScreen::Update() {
    InGameScreen::Update();
    int32_t n = updateCount;
    if (resultShown) {
        // The figures follow the running statistics.
        if ((n & kResultRefreshMask) == 0) Rebuild();
        if (RunPassed() || RunFailed()) return;
        // Neither: the run has been reset.
        failTime = 0;
        failSeen = 0;
        resultShown = 0;
        Rebuild();
        return;
    }
    if (RunFailed()) {
        if (!failSeen) {
            failSeen = 1;
            failTime = n;
        }
        if (n > WrapAdd(failTime, kFailureDelay)) {
            resultShown = 1;
            Rebuild();
        }
    }
    if (RunPassed()) {
        if (!resultShown) ApplaudOnce();
        resultShown = 1;
        Rebuild();
    }
}

void BridgeScreen::Rebuild() {
    ClearAll();
    BuildTopBar();
    if (menuShown) {
        BuildPauseMenu();
        return;
    }
    if (briefingShown) {
        BuildBriefing();
        return;
    }
    if (resultShown) BuildResult(RunPassed());
}

void BridgeScreen::AddResultRows() {
    AddResultRow(kTextPiecesDropped, world && world->train ? world->train->fallenCount : 0, kCargoRowY);
    // The count goes on over runs and levels: said so under its caption.
    AddResultNote(kTextCargoTotal, kCargoRowY + 12);
}
