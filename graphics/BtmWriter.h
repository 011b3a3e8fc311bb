// Encoder of the BTM picture form (the image cache writer).
#pragma once
#include <cstdint>

class Bitmap;
class FileContext;

// Bytes a whole BTM of this many pixels can take at most: no code spends more
// than two bytes per pixel.
int64_t BtmMaxSize(int32_t pixelCount);

// How the encoder finds earlier matches. Every choice gives the same bytes;
// the automatic one tries prefix chains and turns to the suffix array when a
// picture would make the chains slow. The others are there for tests.
enum BtmSearch { kBtmSearchAuto, kBtmSearchChains, kBtmSearchSuffixArray };

// Encodes the code stream of count palette indices into out, which holds at
// least BtmMaxSize(count) - 524 bytes. Returns the bytes written, or -1 when
// scratch memory runs out.
int64_t EncodeBtmCodes(const uint8_t* pixels, int32_t count, uint8_t* out,
                       BtmSearch search = kBtmSearchAuto);

// Encodes a whole BTM (header, 5-6-5 palette, codes) into out, which holds
// at least BtmMaxSize(width x height) bytes. Returns the byte count or -1.
int64_t EncodeBtm(const Bitmap& bitmap, uint8_t* out);

// Encodes and writes the file through the file writer. False when the bitmap
// is empty, memory runs out or the file cannot be written.
bool SaveBtm(const Bitmap& bitmap, FileContext* files, const char* fileName);
