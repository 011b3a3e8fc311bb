// The level as its designer made it: pictures and where they stand, the
// anchors and bank points that seed the structure, water line, target line,
// playing area, beam allowance, shaking and description. Read from a pack.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"

class WorldContext;
class World;
class Surface;
class Bitmap;
class WaterSprite;

struct Placement {
    int32_t x;         // pixels at zoom 0
    int32_t y;
    uint32_t bitmap;   // id in the file; position in the bitmap list once loaded
};

class Map : public HeapObject {
public:
    static const int32_t kMaxBitmaps = 100;

    Map(WorldContext* game, World* world);
    ~Map();

    // Loads the current level of the world's pack. True when the level has
    // at least one placement; a damaged pack is refused (false).
    bool Load();
    void DrawBack();
    void DrawMiddle();
    void DrawFront();
    // Writes "Photograph.tga"; false when the frame is empty or too large,
    // or the file cannot be written.
    bool TakePhotograph();
    // Draws the placements from..to-1 with a camera (pixels at the current zoom).
    void DrawPlacements(int32_t from, int32_t to, Vec2 camera, Vec2 shake);
    void PlaceWaterSprites();
    // The background tiled over the whole surface, without camera.
    void DrawBackground();

    WorldContext* game;
    World* world;
    Vec2 frameTopLeft = {0, 0};
    Vec2 frameBottomRight = {0, 0};
    Surface* surface = nullptr;
    uint32_t bitmapCount = 0;
    Bitmap* bitmaps[kMaxBitmaps] = {};
    Bitmap* background = nullptr;
    uint32_t farEnd = 0;
    uint32_t middleEnd = 0;
    char description[256] = {};
    char extraText[256] = {};
    // The text id of the level's briefing in the language files (packs of
    // version 104 and later); 0 when the level shows its description as it
    // stands. The in-game screen picks the text the briefing shows.
    int32_t briefingText = 0;
    int32_t beamLimits[3] = {};
    int32_t waterLevel = 0;
    int32_t targetLevel = 0;
    int32_t quakeAmplitude = 0;
    Placement* placements = nullptr;
    uint32_t placementCount = 0;
    WaterSprite* waterSprites[3] = {};

private:
    void FreeLevel();
    void RemovePlacement(uint32_t k);
    void Log(const char* text);
    // Logs why, leaves the map without placements or bitmaps and the
    // structure cleared; always false.
    bool Refuse(const char* why);
};
