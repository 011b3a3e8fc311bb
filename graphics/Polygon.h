// Textured convex polygons filled row by row through a span filler.
#pragma once
#include <cstdint>

class Surface;
class Bitmap;

struct PolygonVertex {
    int32_t x;   // screen column, whole pixels
    int32_t y;   // screen row, whole pixels
    int32_t z;   // carried, not used by the drawing
    int32_t u;   // texture column, whole texels
    int32_t v;   // texture row, whole texels
};

// Fills one row between two ends; x, u and v in 16.16 fixed point, row points
// at the first pixel of the row. texelCount bounds every texel read.
typedef void (*SpanFiller)(Surface& surface, int32_t x1, int32_t x2, int32_t u1, int32_t u2, int32_t v1, int32_t v2,
                           uint16_t* row, const uint16_t* palette, const uint8_t* texels, int32_t texelCount);

// Fills the convex polygon (vertices in order around its outline, either
// direction) with the texture, index 0 transparent. Rows run from the top
// vertex's row (or 0) to the bottom vertex's row inclusive (or the clip
// bottom); columns are clipped at 0 and the clip right by the filler.
void DrawTexturedPolygon(Surface& surface, SpanFiller filler, const Bitmap& texture, const PolygonVertex* vertices,
                         int32_t count);

// The game's filler for textures 128 texels wide (texel address v x 128 + u).
// A texel address outside the texture is skipped (nothing written there).
void TexturedSpan128(Surface& surface, int32_t x1, int32_t x2, int32_t u1, int32_t u2, int32_t v1, int32_t v2,
                     uint16_t* row, const uint16_t* palette, const uint8_t* texels, int32_t texelCount);
