// The fuzz bodies: each feeds one reader of outside data with arbitrary
// bytes. They are plain functions so that the fuzzers (FuzzMain.cpp) and the
// regression test in the normal build run the very same code. Each returns 0.
#pragma once
#include <cstddef>
#include <cstdint>

int FuzzBtm(const uint8_t* data, size_t size);         // graphics/BtmReader
int FuzzTga(const uint8_t* data, size_t size);         // graphics/TgaReader
int FuzzWad(const uint8_t* data, size_t size);         // files/WadArchive
int FuzzText(const uint8_t* data, size_t size);        // files/TextTable
int FuzzMap(const uint8_t* data, size_t size);         // world/Map::Load on a level pack
int FuzzStructure(const uint8_t* data, size_t size);   // sim/Structure::Read
int FuzzSavedGame(const uint8_t* data, size_t size);   // game/GameCore::LoadGame
int FuzzOptions(const uint8_t* data, size_t size);     // files/Options::Load
int FuzzScript(const uint8_t* data, size_t size);      // platform/Script::Parse
