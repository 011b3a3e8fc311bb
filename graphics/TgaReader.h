// Reader of uncompressed 24- and 32-bit TGA pictures with colour reduction
// to a 256-entry palette in the owner surface's pixel format.
#pragma once
#include <cstdint>

class Bitmap;
class FileReader;
class Surface;

const int32_t kTgaHeaderSize = 18;

// Reads the TGA at the reader's position. Returns true when the bitmap holds
// the picture at the header's size (run-length types and other depths give a
// blank picture, as designed): the caller then writes the cache. Returns
// false with the bitmap empty for a colour-mapped TGA, a header or pixel
// block shorter than the header promises, a zero size, or no memory.
bool ReadTga(Bitmap& bitmap, FileReader& reader);

// Palette building for one packed colour; next is the next free slot (from 1).
// Exact match over 1 .. next - 1, else a new slot while one is free, else the
// nearest of 1 .. 255 (lowest index on a tie).
uint8_t ReduceColour(const Surface* surface, uint16_t* palette, int32_t* next, uint16_t colour);
