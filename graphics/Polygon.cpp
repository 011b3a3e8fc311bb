// Textured polygon rasteriser: two edge chains walked down from the top
// vertex, one span per row, and the 128-texel-wide span filler.
#include "graphics/Polygon.h"

#include "graphics/Bitmap.h"
#include "graphics/PixelBuffer.h"
#include "graphics/Surface.h"

namespace {

// 32-bit arithmetic that wraps like the target's instead of being undefined.
inline int32_t Add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t Sub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
inline int32_t Mul(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }
inline int32_t Fixed(int32_t a) { return (int32_t)((uint32_t)a << 16); }

// One chain's current edge from vertex start to vertex end, its values at the
// current row and their steps per row, all 16.16.
struct Edge {
    int32_t start, end;
    int32_t direction;   // -1: chain A, to lower indices; +1: chain B
    int32_t x, u, v;
    int32_t dx, du, dv;
};

void SetUpEdge(Edge& edge, const PolygonVertex* vertices, int32_t topY)
{
    const PolygonVertex& s = vertices[edge.start];
    const PolygonVertex& e = vertices[edge.end];
    int32_t height = Sub(e.y, s.y);
    if (height == 0) height = 1;
    int32_t r = 65536 / height;
    edge.x = Fixed(s.x);
    edge.u = Fixed(s.u);
    edge.v = Fixed(s.v);
    edge.dx = Mul(Sub(e.x, s.x), r);
    edge.du = Mul(Sub(e.u, s.u), r);
    edge.dv = Mul(Sub(e.v, s.v), r);
    if (s.y < 0 && topY < 0) {
        // Start the edge at row 0 as if it had been walked from its true top.
        int32_t rows = Sub(0, s.y);
        edge.x = Add(edge.x, Mul(edge.dx, rows));
        edge.u = Add(edge.u, Mul(edge.du, rows));
        edge.v = Add(edge.v, Mul(edge.dv, rows));
    }
}

inline int32_t Following(int32_t index, int32_t direction, int32_t count)
{
    index += direction;
    if (index < 0) return count - 1;
    if (index >= count) return 0;
    return index;
}

inline void Advance(Edge& edge, const PolygonVertex* vertices, int32_t count, int32_t topY)
{
    edge.start = edge.end;
    edge.end = Following(edge.end, edge.direction, count);
    SetUpEdge(edge, vertices, topY);
}

inline void Step(Edge& edge)
{
    edge.x = Add(edge.x, edge.dx);
    edge.u = Add(edge.u, edge.du);
    edge.v = Add(edge.v, edge.dv);
}

// Minimum and maximum of floor(a >> 16) and floor(b >> 16).
inline void TexelRange(int64_t a, int64_t b, int64_t* low, int64_t* high)
{
    int64_t ia = a >> 16, ib = b >> 16;
    *low = ia < ib ? ia : ib;
    *high = ia < ib ? ib : ia;
}

}  // namespace

void DrawTexturedPolygon(Surface& surface, SpanFiller filler, const Bitmap& texture, const PolygonVertex* vertices,
                         int32_t count)
{
    if (!filler || !vertices || count < 1) return;
    PixelBuffer* buffer = surface.colourBuffer;
    if (!buffer || !buffer->pixels) return;
    if (texture.IsEmpty() || !texture.palette) return;

    int32_t top = 0, bottom = 0;
    for (int32_t i = 1; i < count; ++i) {
        if (vertices[i].y < vertices[top].y) top = i;
        if (vertices[i].y > vertices[bottom].y) bottom = i;
    }
    int32_t topY = vertices[top].y;
    if (vertices[bottom].y < 0) return;
    int32_t lastRow = vertices[bottom].y;
    if (lastRow > surface.clip.bottom - 1) lastRow = surface.clip.bottom - 1;
    if (lastRow > buffer->height - 1) lastRow = buffer->height - 1;

    // Chain A leaves out edges ending on row 0 and chain B keeps them, as
    // designed; B then moves past them on row 0, so the picture is the same.
    Edge a = {top, Following(top, -1, count), -1, 0, 0, 0, 0, 0, 0};
    while (a.end != bottom && vertices[a.end].y <= 0) {
        a.start = a.end;
        a.end = Following(a.end, -1, count);
    }
    Edge b = {top, Following(top, 1, count), 1, 0, 0, 0, 0, 0, 0};
    while (b.end != bottom && vertices[b.end].y < 0) {
        b.start = b.end;
        b.end = Following(b.end, 1, count);
    }
    SetUpEdge(a, vertices, topY);
    SetUpEdge(b, vertices, topY);

    int32_t texelCount = (int32_t)((int64_t)texture.width * texture.height);
    for (int32_t k = topY > 0 ? topY : 0; k <= lastRow; ++k) {
        while (k >= vertices[a.end].y && a.end != bottom) Advance(a, vertices, count, topY);
        while (k >= vertices[b.end].y && b.end != bottom) Advance(b, vertices, count, topY);
        filler(surface, a.x, b.x, a.u, b.u, a.v, b.v, buffer->pixels + (int64_t)k * buffer->width, texture.palette,
               texture.pixels, texelCount);
        Step(a);
        Step(b);
    }
}

void TexturedSpan128(Surface& surface, int32_t x1, int32_t x2, int32_t u1, int32_t u2, int32_t v1, int32_t v2,
                     uint16_t* row, const uint16_t* palette, const uint8_t* texels, int32_t texelCount)
{
    if (!surface.colourBuffer) return;
    if (x1 > x2) {
        int32_t t = x1; x1 = x2; x2 = t;
        t = u1; u1 = u2; u2 = t;
        t = v1; v1 = v2; v2 = t;
    }
    int32_t right = surface.clip.right < surface.colourBuffer->width ? surface.clip.right : surface.colourBuffer->width;
    int32_t first = x1 >> 16;
    if (first >= right || x2 < 0) return;

    int32_t n = (x2 >> 16) - first + 1;
    if (n > 640) n = 640;
    int32_t reciprocal = surface.reciprocal[n];
    int32_t du = Mul(Sub(u2, u1) >> 12, reciprocal) >> 4;
    int32_t dv = Mul(Sub(v2, v1) >> 12, reciprocal) >> 4;
    int32_t u = u1, v = v1;
    if (first < 0) {
        u = Sub(u, Mul(du, first));
        v = Sub(v, Mul(dv, first));
        first = 0;
    }
    int32_t last = x2 >> 16;
    if (last > right - 1) last = right - 1;
    int32_t columns = last - first + 1;
    if (columns <= 0) return;
    uint16_t* out = row + first;

    // u and v move linearly, so their end values bound every texel address
    // of the span unless the 32-bit sums wrap on the way: one check per span.
    int64_t uEnd = (int64_t)u + (int64_t)du * (columns - 1);
    int64_t vEnd = (int64_t)v + (int64_t)dv * (columns - 1);
    int64_t uLow, uHigh, vLow, vHigh;
    TexelRange(u, uEnd, &uLow, &uHigh);
    TexelRange(v, vEnd, &vLow, &vHigh);
    bool inside = uEnd == (int32_t)uEnd && vEnd == (int32_t)vEnd && vLow * 128 + uLow >= 0 &&
                  vHigh * 128 + uHigh < texelCount;
    if (!inside) {
        for (int32_t i = 0; i < columns; ++i) {
            int64_t address = (int64_t)(v >> 16) * 128 + (u >> 16);
            if (address >= 0 && address < texelCount) {
                uint8_t t = texels[address];
                if (t) out[i] = palette[t];
            }
            u = Add(u, du);
            v = Add(v, dv);
        }
        return;
    }

    int32_t i = 0;
    for (; i + 4 <= columns; i += 4) {
        uint8_t t0 = texels[(v >> 16) * 128 + (u >> 16)];
        u = Add(u, du); v = Add(v, dv);
        uint8_t t1 = texels[(v >> 16) * 128 + (u >> 16)];
        u = Add(u, du); v = Add(v, dv);
        uint8_t t2 = texels[(v >> 16) * 128 + (u >> 16)];
        u = Add(u, du); v = Add(v, dv);
        uint8_t t3 = texels[(v >> 16) * 128 + (u >> 16)];
        u = Add(u, du); v = Add(v, dv);
        if (t0) out[i] = palette[t0];
        if (t1) out[i + 1] = palette[t1];
        if (t2) out[i + 2] = palette[t2];
        if (t3) out[i + 3] = palette[t3];
    }
    for (; i < columns; ++i) {
        uint8_t t = texels[(v >> 16) * 128 + (u >> 16)];
        if (t) out[i] = palette[t];
        u = Add(u, du); v = Add(v, dv);
    }
}
