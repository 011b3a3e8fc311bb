// The image cache writer written as plainly as it is described: every search
// compares against every earlier position. Slow; the oracle of the real one.
#pragma once
#include <cstdint>
#include <vector>

class Bitmap;

// The code stream alone.
std::vector<uint8_t> ReferenceEncodeBtmCodes(const uint8_t* pixels, int32_t count);
// The whole file: magic, width, height, 5-6-5 palette, code stream.
std::vector<uint8_t> ReferenceEncodeBtm(const Bitmap& bitmap);
