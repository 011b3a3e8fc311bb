// The busy level of the frame and heap figures.
#include "bench/BusyLevel.h"

#include <unistd.h>

#include "files/FileReader.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "sim/Structure.h"
#include "world/LevelState.h"
#include "world/Train.h"
#include "world/World.h"

namespace {
// Picks both the level and its reference file, Bridge18.grd.
const int32_t kLevel = 18;
// Bounds the wait in RestartOnTheBridge, so a train that never gets there cannot loop forever.
const int32_t kMaxTicksToTheBridge = 2000;
}  // namespace

std::string BenchBinaryDirectory() {
    // readlink adds no terminator, so the string is built from the returned length. A path
    // /a/build/beamset_bench gives /a/build; when the link cannot be read, the fallback name gives
    // ".".
    char path[1024] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe = n > 0 ? std::string(path, (size_t)n) : std::string("./beamset_bench");
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

BusyLevel::BusyLevel() : pixels(320 * 240) {
    const std::string build = BenchBinaryDirectory();
    game = new Game;
    // Each early return leaves ready false, and the destructor frees whatever was made by then.
    if (!game || !game->surface) return;
    game->SetBaseDirectory((build + "/data").c_str());
    game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
    game->levelState = new LevelState(game);
    if (!game->levelState) return;
    game->levelState->levelIndex = kLevel;
    world = new World(game, kModeTrain, "Bridges.exp");
    if (!world || !world->structure || !world->map || !world->train) return;
    game->world = world;
    const std::string grd = build + "/content/reference/Bridge" + std::to_string(kLevel) + ".grd";
    FileReader reader(nullptr);
    if (!reader.Open(grd.c_str(), false) || !world->structure->Read(reader)) return;
    ready = true;
    RestartOnTheBridge();
    // Ready only if the locomotive got onto the bridge within the tick limit.
    ready = LocomotiveOnTheBridge();
}

BusyLevel::~BusyLevel() {
    // Unlinks the world before deleting it, so the game is never left with a dangling pointer.
    if (game) game->world = nullptr;
    delete world;
    delete game;
}

bool BusyLevel::LocomotiveOnTheBridge() const {
    const Structure& s = *world->structure;
    const int32_t x = world->train->cars[0].middle.x;
    // Strictly between joints 0 and 1, the two banks. A failed train counts as off the bridge
    // wherever it is.
    return x > s.joints[0].pos.x && x < s.joints[1].pos.x && !world->train->HasFailed();
}

void BusyLevel::RestartOnTheBridge() {
    world->OnResetSimulation();
    world->StartTest();
    // Ticks without drawing.
    for (int32_t t = 0; t < kMaxTicksToTheBridge && !LocomotiveOnTheBridge(); ++t) world->Tick();
}

void BusyLevel::Frame() {
    world->Tick();
    world->Draw();
}
