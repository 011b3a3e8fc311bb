// A Game for world and map tests: a 320 x 240 surface over test memory, a
// scratch base directory to hold packs and saved files, and a sample pack.
#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Heap.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "tests/PackBuilder.h"
#include "tests/ScratchDirectory.h"
#include "world/World.h"

class WorldTestGame {
public:
    WorldTestGame() : pixels(320 * 240) {
        game = new Game;
        game->SetBaseDirectory(dir.Path().c_str());
        game->surface->Setup(320, 240, pixels.data(), 5, 6, 5);
    }
    ~WorldTestGame() {
        // The Game leaves the World to the heap at exit, as designed; tests
        // share one heap, so it goes here.
        delete game->world;
        game->world = nullptr;
        delete game;
        ProgramHeap().CheckIntegrity();   // stops the run if anything wrote past a buffer
    }

    // The built game's archive and level packs in the scratch directory, then
    // Init: a Game with the real art, texts and levels.
    void StartWithBuiltData() {
        for (const char* name : {"Wad.dat", "Bridges.exp", "Towers.exp", "Suspension.exp"})
            std::filesystem::copy_file(std::string(BEAMSET_BINARY_DIR "/data/") + name, dir.Path(name));
        game->SetBaseDirectory(dir.Path().c_str());
        game->Init();
    }

    World* Start(GameMode mode, const char* packName) {
        game->StartWorld(mode, packName);
        return game->world;
    }
    void WritePack(const char* name, const PackBuilder& pack) { dir.Write(name, pack.Build()); }
    uint16_t Pixel(int32_t x, int32_t y) const { return pixels[(size_t)y * 320 + x]; }
    uint16_t Colour(int32_t r, int32_t g, int32_t b) const { return game->surface->PackColour(r, g, b); }
    void Clear() { std::fill(pixels.begin(), pixels.end(), (uint16_t)0x1234); }

    ScratchDirectory dir;
    Game* game = nullptr;
    std::vector<uint16_t> pixels;
};

// Picture ids of the sample pack.
enum SampleId {
    kIdScenery = 10, kIdBank = 11, kIdAnchor = 12, kIdWater = 13, kIdFrameTopLeft = 14,
    kIdFrameBottomRight = 15, kIdFront = 16, kIdTarget = 17, kIdBackdrop = 18, kIdFar = 19, kIdNear = 20,
};

// Every marker kind and three coloured scenery pictures: red 16 x 8 (middle),
// green 16 x 16 (far), yellow 16 x 8 (front), a blue 32 x 32 backdrop.
inline PackBuilder SamplePictures() {
    PackBuilder pack;
    pack.Picture(kIdScenery, kPackScenery, 16, 8, 255, 0, 0)
        .Picture(kIdFar, kPackScenery, 16, 16, 0, 255, 0)
        .Picture(kIdNear, kPackScenery, 16, 8, 255, 255, 0)
        .Picture(kIdBackdrop, kPackBackdrop, 32, 32, 0, 0, 255)
        .Marker(kIdBank, kPackBank)
        .Marker(kIdAnchor, kPackAnchor)
        .Marker(kIdWater, kPackWater)
        .Marker(kIdFrameTopLeft, kPackFrameTopLeft)
        .Marker(kIdFrameBottomRight, kPackFrameBottomRight)
        .Marker(kIdFront, kPackFront)
        .Marker(kIdTarget, kPackTarget);
    return pack;
}

// A complete level: far, middle and front scenery around the water and front
// markers, two banks (the right one later in the file), one anchor, the frame
// from (-20, -100) to (408, 308) and a target line at y 40.
inline void AddSampleLevel(PackBuilder& pack, int32_t bankLeftX = 100, int32_t bankRightX = 300) {
    PackLevel& level = pack.Level();
    level.limits[0] = 20;
    level.limits[1] = 5;
    level.limits[2] = 0;
    level.quake = 300;
    level.description = "Cross the river";
    level.placements = {
        {kIdFar, 0, 100},      {kIdWater, 0, 200},           {kIdScenery, 50, 150},
        {kIdFront, 0, 0},      {kIdNear, 60, 190},           {kIdBank, bankLeftX, 196},
        {kIdBank, bankRightX, 196}, {kIdAnchor, 96, 220},    {kIdFrameTopLeft, -20, -100},
        {kIdFrameBottomRight, 400, 300}, {kIdTarget, 0, 40},
    };
}

inline PackBuilder SamplePack(int32_t levels = 1) {
    PackBuilder pack = SamplePictures();
    for (int32_t i = 0; i < levels; i++) AddSampleLevel(pack);
    return pack;
}
