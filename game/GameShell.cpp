// The application shell: start-up order, the frame, the stylus turn, the end.
#include "game/GameShell.h"

#include <cstdio>

#include "files/Options.h"
#include "files/Text.h"
#include "game/Game.h"
#include "graphics/PixelBuffer.h"
#include "graphics/Surface.h"
#include "platform/Backlight.h"
#include "platform/Display.h"
#include "platform/InstallPath.h"
#include "platform/Script.h"
#include "screens/frontend/IntroScreen.h"
#include "sim/Structure.h"
#include "ui/ScreenManager.h"
#include "world/LevelState.h"
#include "world/RunDump.h"
#include "world/TestRun.h"
#include "world/World.h"

namespace {
// A script's "dump" line: the level in play at its run's tick; every value
// null outside a level.
void DumpRunState(FILE* out) {
    // The level is looked up through gGame on every call, so a dump between levels, or before the
    // Game exists, writes nulls with tick 0.
    const World* world = gGame ? gGame->world : nullptr;
    // A World without a run counts as no level, since the tick below is read through run.
    if (world && !world->run) world = nullptr;
    WriteRunDump(out, world, world ? world->run->tick : 0);
}
}  // namespace

GameShell::GameShell() {
    display = nullptr;
    backBuffer = nullptr;
    frameView = nullptr;
    // Held for the shell's whole life; the destructor gives it back.
    backlight = PlatformRequireBacklight();
    SetScriptDumpWriter(DumpRunState);
}

GameShell::~GameShell() {
    // Unhooked before anything is torn down, so no script dump can call DumpRunState while the
    // shell goes away.
    SetScriptDumpWriter(nullptr);
    PlatformReleaseBacklight(backlight);
    backlight = nullptr;
    // After a normal run OnDestroy has released the display already and left nullptr here; this
    // branch serves a start-up that got a display but never reached OnDestroy.
    if (display) {
        display->Release();
        display = nullptr;
    }
    // The Game is gone by now after a normal run, so nothing draws into the back buffer any more.
    delete frameView;
    frameView = nullptr;
    delete backBuffer;
    backBuffer = nullptr;
}

// Each step needs the ones before it: the window for the display, the display for the buffer
// sizes, the Game and its buffers for Init, and Init before the first screen or level. A false
// return leaves what was made so far in the members.
bool GameShell::StartUp() {
    if (!CreateFrameworkWindow()) return false;

    DisplayParameters parameters = {0, 0, orientationRequest, 1};
    display = Display::Create(window, &parameters);
    if (!display) return false;

    gGame = new Game;
    if (!gGame) return false;

    // The install path, as the registry value would give it.
    char installPath[768] = {};
    // Without an install path the Game keeps the base directory it was constructed with, and
    // start-up goes on.
    if (ReadInstallPath(installPath, sizeof installPath)) {
        CutAtLast(installPath, "Runner.exe");   // the device's value may name the program; harmless here
        gGame->SetBaseDirectory(installPath);
    }

    // This frame is begun only to learn the display buffer's size, pitch and address; OnFrame
    // begins its own.
    if (!display->BeginFrame()) return false;
    DisplayBufferDescription description;
    display->GetBufferDescription(&description);
    // The turn is fixed at a 320 x 240 source and 480-byte destination rows.
    if (description.width != 240 || description.height != 320 || description.pitch != 480 || !description.pixels) {
        return false;
    }

    // Height and width are exchanged on purpose: a 240 x 320 portrait display gets a 320 x 240
    // landscape back buffer, the layout QuarterTurnCopy reads. frameView keeps the portrait order
    // and only refers to the display's pixels.
    backBuffer = PixelBuffer::CreateOwning(description.height, description.width);
    if (!backBuffer || !backBuffer->pixels) return false;
    frameView = PixelBuffer::CreateReferring(description.pixels, description.width, description.height);
    if (!frameView) return false;
    // From here the Game draws into the back buffer and not into the display; OnFrame carries the
    // picture across.
    if (gGame->surface) gGame->surface->Setup(description.height, description.width, backBuffer->pixels, 5, 6, 5);

    gGame->Init();

    // A level start takes the place of the intro. When it fails, StartLevel has filled startError,
    // which RunGameShell turns into exit status 2.
    if (levelStart) {
        if (!StartLevel(*levelStart)) return false;
    } else if (gGame->screens) {
        gGame->screens->Push(new IntroScreen(gGame, true));
    }
    // The volumes are applied after the load because ApplyVolumes reads them from options; the
    // other way round the saved volumes would not reach the speaker here.
    if (gGame->options) gGame->options->Load();
    gGame->ApplyVolumes();
    return true;
}

// As a normal level start: the World for the pack's mode, the level loaded,
// its briefing showing.
bool GameShell::StartLevel(const LevelStart& start) {
    if (gGame->screens) gGame->screens->Activate();
    gGame->StartWorld(start.mode, start.packName);
    World* world = gGame->world;
    // A structure needs at least two joints to count as loaded; an empty one is taken as a failed
    // level.
    bool loaded = world && world->structure && world->structure->jointCount > 1;
    // Level 0 is taken as StartWorld left it. For another level the index must be set first, then
    // LoadLevel decides whether the start succeeded.
    if (loaded && start.level != 0 && gGame->levelState) {
        gGame->levelState->levelIndex = start.level;
        loaded = world->LoadLevel();
    }
    if (!loaded) {
        std::snprintf(startError, sizeof startError, "level %d of '%s' does not load", (int)start.level,
                      start.packName);
    }
    return loaded;
}

bool GameShell::OnStart() { return true; }

void GameShell::OnDestroy() {
    // Closing the window in a level keeps what was built there.
    if (gGame && gGame->world) gGame->world->SaveDraft();
    delete gGame;
    gGame = nullptr;
    if (display) {
        display->Release();
        display = nullptr;
    }
}

// When no frame can be begun the Game is not updated either, so its frame count stands still with
// the picture. The quit request is tested in both cases; false ends the loop.
bool GameShell::OnFrame() {
    if (display && display->BeginFrame()) {
        DisplayBufferDescription description;
        display->GetBufferDescription(&description);
        // The pixel address is asked for again each frame and frameView is pointed at it, so an
        // address from an earlier frame is not used.
        if (frameView) frameView->pixels = description.pixels;
        if (gGame) {
            gGame->Update();
            gGame->Draw();
        }
        if (backBuffer && description.pixels) QuarterTurnCopy(backBuffer->pixels, description.pixels, description.pitch);
        display->Present(0);
    }
    return !(gGame && gGame->quitRequest);
}

void GameShell::OnDeactivate() {}

void GameShell::OnActivate() {}

void GameShell::OnKeyDown(int32_t key) {
    if (gGame) gGame->KeyDown(key);
}

void GameShell::OnKeyUp(int32_t key) { (void)key; }

void GameShell::OnWheel(int32_t steps) {
    if (gGame) gGame->Wheel(steps);
}

void GameShell::OnStylusDown(int32_t x, int32_t y) {
    if (gGame) gGame->StylusDown(PortraitToLandscapePoint(x, y));
}

void GameShell::OnStylusMove(int32_t x, int32_t y) {
    if (gGame) gGame->StylusMove(PortraitToLandscapePoint(x, y));
}

void GameShell::OnStylusUp(int32_t x, int32_t y) {
    if (gGame) gGame->StylusUp(PortraitToLandscapePoint(x, y));
}

void GameShell::OnHover(int32_t x, int32_t y) {
    if (gGame) gGame->Hover(PortraitToLandscapePoint(x, y));
}

void GameShell::OnHoverEnd() {
    if (gGame) gGame->HoverEnd();
}

// The point (10, 20) becomes (299, 10). The cast to 16 bits makes -1 into 65535, so a point left
// of the window lands far below the landscape surface instead of just above it.
Point PortraitToLandscapePoint(int32_t x, int32_t y) {
    int32_t px = (uint16_t)x;
    int32_t py = (uint16_t)y;
    return Point{319 - py, px};
}

// Each landscape row becomes one portrait column, read from its right end downwards: pixel (319,
// 0) goes to the top left corner, pixel (0, 0) to row 319 of column 0.
void QuarterTurnCopy(const uint16_t* landscape, uint16_t* portrait, int32_t portraitPitchBytes) {
    for (int32_t ly = 0; ly < 240; ly++) {
        const uint16_t* row = landscape + ly * 320;
        // A byte pointer, because the pitch is in bytes: with 480 each step moves down one row of
        // 240 two-byte pixels.
        uint8_t* destination = (uint8_t*)(portrait + ly);
        for (int32_t lx = 319; lx >= 0; lx--) {
            *(uint16_t*)destination = row[lx];
            destination += portraitPitchBytes;
        }
    }
}

int RunGameShell(const LevelStart* levelStart) {
    GameShell shell;
    shell.applicationId = GameShell::kApplicationId;
    // Must be set before StartUp, which chooses between the level and the intro by it.
    shell.levelStart = levelStart;
    if (shell.StartUp() && shell.OnStart()) shell.Run();
    if (shell.startError[0]) {
        std::fprintf(stderr, "beamset: %s\n", shell.startError);
        return 2;
    }
    return 0;
}
