// A level pack on arbitrary bytes through the map loader: the World the game
// starts on it (level 0), then level 1 or 2 (read past the records before
// it); level 0 is drawn; the World goes with the input.
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/Game.h"
#include "world/Map.h"
#include "world/World.h"

namespace {
void Check(Map* map) {
    FuzzCheck(map->bitmapCount <= (uint32_t)Map::kMaxBitmaps, "at most the map's pictures");
    for (uint32_t k = 0; k < map->placementCount; k++)
        FuzzCheck(map->placements[k].bitmap < map->bitmapCount, "every placement names a picture of the list");
}

// Drawing is most of the time an input takes: once per input.
void Draw(Map* map) {
    map->DrawBack();
    map->DrawMiddle();
    map->DrawFront();
}
}  // namespace

int FuzzMap(const uint8_t* data, size_t size) {
    QuietAudio quiet;
    Game* game = FuzzGame();
    char name[256];
    WriteFuzzFile("Fuzz.exp", data, size, name);
    HeapBalance balance;
    game->StartWorld(kModeTrain, "Fuzz.exp");
    World* world = game->world;
    FuzzCheck(world && world->map && world->structure, "the World is made");
    Check(world->map);
    Draw(world->map);
    // Each load decodes the pack's pictures again, most of an input's time:
    // one more level per input, 1 or 2 by the input's length, so the corpus
    // still reaches both.
    world->GoToLevel(1 + (int32_t)(size & 1));
    Check(world->map);
    EndFuzzWorld(game);
    return 0;
}
