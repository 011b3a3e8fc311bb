// A saved game on arbitrary bytes: its description, level and date as the
// slots screen shows them, then the load, over three small packs of the game's names. The World it
// makes goes with the input.
#include "files/Text.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/Game.h"
#include "sim/Structure.h"
#include "tests/PackBuilder.h"
#include "world/World.h"

namespace {
// Three levels of two banks, an anchor, the water and a piece of scenery.
std::vector<uint8_t> SmallPack() {
    PackBuilder pack;
    pack.Picture(10, kPackScenery, 8, 8, 255, 0, 0)
        .Marker(11, kPackBank)
        .Marker(12, kPackAnchor)
        .Marker(13, kPackWater);
    for (int32_t i = 0; i < 3; i++) {
        PackLevel& level = pack.Level();
        level.placements = {{10, 50, 150}, {13, 0, 200}, {11, 100, 196}, {11, 300, 196}, {12, 96, 220}};
    }
    return pack.Build();
}

void WritePacks() {
    static bool written = false;
    if (written) return;
    std::vector<uint8_t> pack = SmallPack();
    char name[256];
    for (const GamePack& gamePack : kGamePacks) WriteFuzzFile(gamePack.packName, pack.data(), pack.size(), name);
    written = true;
}
}  // namespace

int FuzzSavedGame(const uint8_t* data, size_t size) {
    QuietAudio quiet;
    Game* game = FuzzGame();
    WritePacks();
    char name[256];
    WriteFuzzFile("SavedGame1", data, size, name);
    HeapBalance balance;
    char description[256] = {};
    game->SavedGameDescription(1, description);
    FuzzCheck(TextLength(description) <= 20, "a description holds at most its 20 bytes");
    SavedGameSummary summary;
    game->SummariseSavedGame(1, &summary);
    FuzzCheck(TextLength(summary.level) < (int32_t)sizeof summary.level &&
                  TextLength(summary.savedAt) < (int32_t)sizeof summary.savedAt,
              "a slot's level and date end inside their texts");
    game->LoadGame(1);
    if (game->world && game->world->structure) {
        Structure* structure = game->world->structure;
        FuzzCheck(structure->jointCount <= (uint32_t)Structure::kMaxJoints &&
                      structure->beamCount <= (uint32_t)Structure::kMaxBeams,
                  "a loaded construction stays within its tables");
        game->world->Draw();
    }
    EndFuzzWorld(game);
    return 0;
}
