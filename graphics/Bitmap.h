// An 8-bit palettised image whose 256-entry palette is already in its owner
// surface's pixel format. Index 0 is transparent in every blit. A bitmap that
// failed to load is 0 x 0 with no memory and draws nothing.
#pragma once
#include <cstdint>

#include "base/Heap.h"

class Surface;
class FileReader;
class FileContext;

class Bitmap : public HeapObject {
public:
    explicit Bitmap(Surface* owner) : owner(owner) {}
    ~Bitmap();

    // TGA name: the BTM cache beside it is tried first; a TGA load writes the
    // cache. game gives the base directory and archive (nullptr in tools).
    bool LoadFromFile(FileContext* files, const char* fileName);
    // Decodes one BTM image at the reader's position. False (and the bitmap
    // left empty) on a bad magic or a corrupt code stream.
    bool LoadFromStream(FileReader& reader);
    bool CreateBlank(int32_t width, int32_t height);
    void Clear();   // frees pixels and palette; 0 x 0

    uint8_t GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, uint8_t index);
    void CopyPalette(const Bitmap& from);
    bool IsEmpty() const { return pixels == nullptr; }

    int32_t width = 0;
    int32_t height = 0;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    uint8_t* pixels = nullptr;    // owned, width x height, top row first
    uint16_t* palette = nullptr;  // owned, 256 entries
    Surface* owner = nullptr;     // not owned
};
