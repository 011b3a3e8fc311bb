// Palettised bitmap: loading (BTM cache first, then TGA, then writing the
// cache), blank bitmaps and pixel access.
#include "graphics/Bitmap.h"

#include <cstring>

#include "files/FileReader.h"
#include "files/Text.h"
#include "graphics/BtmReader.h"
#include "graphics/BtmWriter.h"
#include "graphics/TgaReader.h"

namespace {
// Keeps an indexed image as two heap blocks, pixels and palette, that are released together.
// Loading hands the object itself to ReadBtm or ReadTga, and an image that came from TGA goes on
// to SaveBtm so that a later load can find the cache. Clear is the common reset: the destructor, a
// new load and a failed CreateBlank all go through it.
const int32_t kNameSize = 256;
}

Bitmap::~Bitmap() {
    Clear();
}

void Bitmap::Clear() {
    HeapFree(pixels);
    HeapFree(palette);
    pixels = nullptr;
    palette = nullptr;
    width = height = displayWidth = displayHeight = 0;
}

bool Bitmap::LoadFromFile(FileContext* files, const char* fileName) {
    Clear();
    // The limit leaves room for the terminator: 255 characters still fit the local buffers, 256
    // are refused before any copy.
    if (!fileName || TextLength(fileName) >= kNameSize) return false;

    char btmName[kNameSize];
    CopyText(btmName, fileName);
    ReplaceFirst(btmName, ".tga", ".btm");   // same length: always fits
    {
        FileReader reader(files);
        if (reader.Open(btmName, true) && ReadBtm(*this, reader)) return true;
    }
    // A missing or damaged cache falls back to the TGA.
    Clear();

    bool reachedPixels;
    {
        FileReader reader(files);
        if (!reader.Open(fileName, true)) return false;
        reachedPixels = ReadTga(*this, reader);
    }
    if (!reachedPixels) return false;

    int32_t length = TextLength(fileName);
    if (length >= 3) {
        char cacheName[kNameSize];
        CopyText(cacheName, fileName);
        CopyText(cacheName + length - 3, "btm");
        // A cache that cannot be written is skipped; the bitmap is unaffected.
        SaveBtm(*this, files, cacheName);
    }
    return true;
}

bool Bitmap::LoadFromStream(FileReader& reader) {
    return ReadBtm(*this, reader);
}

bool Bitmap::CreateBlank(int32_t newWidth, int32_t newHeight) {
    Clear();
    if (newWidth <= 0 || newHeight <= 0) return false;
    pixels = (uint8_t*)HeapAlloc((size_t)newWidth * (size_t)newHeight);
    palette = (uint16_t*)HeapAlloc(256 * sizeof(uint16_t));
    if (!pixels || !palette) {
        Clear();
        return false;
    }
    // Sizes are set only once both blocks exist, so a failed allocation leaves 0 x 0.
    width = displayWidth = newWidth;
    height = displayHeight = newHeight;
    return true;
}

uint8_t Bitmap::GetPixel(int32_t x, int32_t y) const {
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Rows follow each other without padding: with width 4, pixel (1, 2) is at 2 * 4 + 1 = 9.
    return pixels[y * width + x];
}

void Bitmap::SetPixel(int32_t x, int32_t y, uint8_t index) {
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[y * width + x] = index;
}

// Entries are copied raw, without conversion, so both bitmaps need owners with the same pixel
// format.
void Bitmap::CopyPalette(const Bitmap& from) {
    if (!palette || !from.palette) return;
    std::memcpy(palette, from.palette, 256 * sizeof(uint16_t));
}
