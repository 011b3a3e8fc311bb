// The bridge screen: its presentations (pause menu, briefing, result panel,
// play view), its commands, and the watch on the train that opens and closes
// the result panel.
#include "screens/ingame/BridgeScreen.h"

#include "base/Wrap32.h"
#include "files/TextIds.h"
#include "screens/ScreenContext.h"
#include "screens/frontend/SlotsScreen.h"
#include "ui/ScreenManager.h"
#include "world/Map.h"
#include "world/RunWatch.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/World.h"

namespace {
const int32_t kStartTest = 1;
const int32_t kStopTest = 2;
const int32_t kMenu = 3;
const int32_t kQuit = 4;
const int32_t kResume = 5;
const int32_t kLoad = 7;
const int32_t kSave = 8;
const int32_t kPhotograph = 9;
const int32_t kNextLevel = 10;

const int32_t kApplause = 4;
const int32_t kFailureDelay = 60;      // updates between noticing a failure and showing it
const int32_t kResultRefreshMask = 31; // the panel's figures are rebuilt every 32 updates
}  // namespace

BridgeScreen::BridgeScreen(ScreenContext* game, World* world) : InGameScreen(game, world) {
    menuShown = 0;
    briefingShown = 0;
    failSeen = 0;
    failTime = 0;
    // A virtual call in a constructor runs this class's own version, so the first widgets are the
    // ones BridgeScreen::Rebuild makes.
    Rebuild();
}

BridgeScreen::~BridgeScreen() {}

// False as well when there is no world or no run, so "not passed" does not mean "failed"; Update
// relies on both being false after a reset.
bool BridgeScreen::TrainHasPassed() const { return world && world->run && world->run->Judge().state == RunState::kPassed; }

bool BridgeScreen::TrainHasFailed() const { return world && world->run && world->run->Judge().state == RunState::kFailed; }

void BridgeScreen::Refresh() { Rebuild(); }

void BridgeScreen::Draw() {
    DrawScrollArrows();
    Screen::Draw();
    DrawRunStrip();
    if (world && !world->IsSimulating()) DrawMaterialBox();
}

void BridgeScreen::OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) {
    // Lets the cases below use world without asking again.
    if (!world) return;
    switch (id) {
    case kStartTest:
        // Before Rebuild, because BuildTopBar asks the world whether it is simulating to choose
        // between the start button with tools and the stop button.
        world->StartTest();
        Rebuild();
        break;
    case kStopTest:
        world->OnResetSimulation();
        Rebuild();
        break;
    case kMenu:
        menuShown = !menuShown;
        Rebuild();
        break;
    case kQuit:
        // Only a request is set; this screen does not close itself.
        world->leaveRequest = 1;
        break;
    case kResume:
        menuShown = 0;
        Rebuild();
        break;
    case kLoad:
    case kSave:
        // The comparison picks save or load mode. The pause menu is closed behind the slots
        // screen, so play is in view when that screen goes.
        manager->Push(new SlotsScreen(Context(), id == kSave));
        menuShown = 0;
        Rebuild();
        break;
    case kPhotograph: {
        bool saved = world->map && world->map->TakePhotograph();
        if (Context()) Context()->ShowNotice(saved ? kTextPhotographSaved : kTextPhotographNotSaved, nullptr);
        break;
    }
    case kNextLevel:
        // A successful load starts the next level's briefing through LevelStarted.
        world->NextLevel();
        break;
    case kStartPlaying:
        briefingShown = 0;
        Rebuild();
        ShowFirstHints();
        break;
    case kNextBriefingPage:
        NextBriefingPage();
        break;
    default:
        // Tools, zoom, undo and the material box are handled by the base class.
        InGameScreen::OnCommand(id, sender, x, y);
        break;
    }
}

void BridgeScreen::Update() {
    // Wraps instead of overflowing, as the deadline computed from it does below.
    updateCount = WrapAdd(updateCount, 1);
    int32_t n = updateCount;
    if (resultShown) {
        // The figures follow the running statistics.
        if ((n & kResultRefreshMask) == 0) Rebuild();
        // While a verdict stands the panel stays open and nothing further down runs.
        if (TrainHasPassed() || TrainHasFailed()) return;
        // Neither: the run has been reset.
        failTime = 0;
        failSeen = 0;
        resultShown = 0;
        Rebuild();
        return;
    }
    if (TrainHasFailed()) {
        // Only the first update that sees the failure sets the start time; without the flag the
        // delay would start over at each update.
        if (!failSeen) {
            failSeen = 1;
            failTime = n;
        }
        // Strictly greater: a failure seen at update 100 gives 160, so the panel opens at update
        // 161.
        if (n > WrapAdd(failTime, kFailureDelay)) {
            resultShown = 1;
            Rebuild();
        }
    }
    if (TrainHasPassed()) {
        // Once per run: not again when the run is watched past its verdict again.
        if (!resultShown && game && world->watch && world->watch->FirstShowingOfVerdict()) Context()->PlayEffect(kApplause);
        resultShown = 1;
        Rebuild();
    }
}

void BridgeScreen::LevelStarted() {
    // The base resets the page to the first and forgets the logged miss, which this override needs
    // before its own Rebuild.
    InGameScreen::LevelStarted();
    briefingShown = 1;
    Rebuild();
}

void BridgeScreen::Rebuild() {
    // The Build methods only add widgets, so the old ones must go first.
    ClearAll();
    BuildTopBar();
    if (menuShown) {
        BuildPauseMenu(kLoad, kSave, kTextPhotograph);
        return;
    }
    if (briefingShown) {
        BuildBriefing();
        return;
    }
    if (resultShown) {
        // The panel comes first, since it stores the figures that AddResultNotes puts percent
        // signs after. The extra row at 104 continues the panel's rows at 56, 72 and 88.
        BuildResultPanel(TrainHasPassed(), kNextLevel);
        AddResultRow(kTextPiecesDropped, world && world->train ? world->train->fallenCount : 0, 104);
        AddResultNotes();
    }
}
