// Bitmap blits onto the bitmap's owner surface: plain, doubled, halved,
// tinted, dimmed and alpha-blended. Palette index 0 is transparent in all.
#pragma once
#include <cstdint>

class Bitmap;

// All take the destination position (x, y) on bitmap.owner, then the source
// rectangle (sourceX, sourceY, width, height) inside the bitmap. They clip
// against the owner's colour buffer; an empty bitmap or a missing owner draws
// nothing. A source rectangle reaching outside the bitmap is cut to it.
void Blit(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height);
// Every source pixel fills a 2 x 2 cell; the cell grid starts at (x >> 1, y >> 1).
void BlitDouble(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height);
// Every second pixel of every second row; the result is ((width - 1) >> 1) x
// ((height - 1) >> 1), one pixel narrower than half for even sizes, as designed.
void BlitHalf(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height);
// Writes palette[i] AND colour.
void BlitTinted(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, uint16_t colour);
// Writes ((palette[i] AND colour) >> 1) AND grey: the tint at half brightness.
void BlitDimmed(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, uint16_t colour);
// Per channel (alpha x source + (256 - alpha) x destination) >> 8; alpha 0..256.
void BlitBlended(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, int32_t alpha);
