// The player's settings, kept between runs in options.dat (24 bytes, version
// 102): the two volumes, the upside-down display switch and the language.
// Also two values never stored: the description offered for the next saved
// game, and whether options.dat was missing (the very first start).
#pragma once
#include <cstdint>

#include "base/Heap.h"

class FileContext;

class Options : public HeapObject {
public:
    static const int32_t kVersion = 102;
    static const int32_t kDefaultVolume = 6;

    // owner gives the directory the file lives in; it may be nullptr.
    explicit Options(FileContext* owner);

    // Reads options.dat (never from the archive). A missing file sets
    // firstStart and keeps every value; older versions read what they hold.
    void Load();
    // Writes all six values, replacing the old file whole or not at all.
    void Save();
    // Copies at most 255 characters.
    void SetSaveDescription(const char* text);

    FileContext* owner;
    char saveDescription[256] = {};
    int32_t reserved = 0;
    int32_t musicVolume = kDefaultVolume;
    int32_t effectsVolume = kDefaultVolume;
    uint8_t upsideDown = 0;
    int32_t language = 0;
    uint8_t firstStart = 0;
};
