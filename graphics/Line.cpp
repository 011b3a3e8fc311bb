// Line drawing: one walker for both the coloured and the darkening line.
#include "graphics/Line.h"

#include "graphics/PixelBuffer.h"
#include "graphics/Surface.h"

namespace {

// Walk fills this once per line and Plot reads it for each pixel. Right and bottom are exclusive.
struct LineJob {
    uint16_t* pixels;
    int32_t stride;
    int32_t left, top, right, bottom;   // clip rectangle held inside the buffer
    bool darken;
    uint16_t value;   // the colour, or the grey mask when darkening
};

// 32-bit arithmetic that wraps like the target's instead of being undefined.
inline int32_t Sub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
inline int32_t Add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t Abs(int32_t a) { return a < 0 ? Sub(0, a) : a; }

inline void Plot(const LineJob& job, int32_t x, int32_t y)
{
    if (x < job.left || x >= job.right || y < job.top || y >= job.bottom) return;
    uint16_t& p = job.pixels[(int64_t)y * job.stride + x];
    // Darkening shifts the packed pixel as a whole, and the mask then decides which of the shifted
    // bits stay.
    p = job.darken ? (uint16_t)((p >> 1) & job.value) : job.value;
}

void Walk(Surface& surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool darken, uint16_t value)
{
    PixelBuffer* buffer = surface.colourBuffer;
    if (!buffer || !buffer->pixels) return;
    // A line whose ends coincide draws nothing, not even one pixel.
    if (x0 == x1 && y0 == y1) return;

    LineJob job;
    job.pixels = buffer->pixels;
    job.stride = buffer->width;
    // If the clip and the buffer don't overlap, left reaches right or top reaches bottom, and Plot
    // then rejects every pixel.
    job.left = surface.clip.left > 0 ? surface.clip.left : 0;
    job.top = surface.clip.top > 0 ? surface.clip.top : 0;
    job.right = surface.clip.right < buffer->width ? surface.clip.right : buffer->width;
    job.bottom = surface.clip.bottom < buffer->height ? surface.clip.bottom : buffer->height;
    job.darken = darken;
    job.value = value;

    int32_t dx = Sub(x1, x0);
    int32_t dy = Sub(y1, y0);
    // Stepping along the longer axis leaves no gaps and visits each pixel once, so darkening never
    // halves a pixel twice. Equal lengths take the y branch.
    if (Abs(dy) < Abs(dx)) {
        if (x1 < x0) {
            int32_t t = x0; x0 = x1; x1 = t;
            t = y0; y0 = y1; y1 = t;
        }
        int32_t run = Sub(x1, x0);
        if (run <= 0) return;   // only when the coordinates span more than 32 bits
        // The slope has 12 fractional bits: from (0,0) to (4,2) it is 8192 / 4 = 2048, giving rows
        // 0, 0, 1, 1, 2.
        int32_t slope = (int32_t)((uint32_t)Sub(y1, y0) << 12) / run;
        int32_t y = (int32_t)((uint32_t)y0 << 12);
        for (int32_t x = x0;; ++x) {
            Plot(job, x, y >> 12);
            // Testing before the increment draws the end column and keeps x from passing
            // INT32_MAX.
            if (x == x1) break;
            y = Add(y, slope);
        }
    } else {
        if (y1 < y0) {
            int32_t t = x0; x0 = x1; x1 = t;
            t = y0; y0 = y1; y1 = t;
        }
        int32_t run = Sub(y1, y0);
        if (run <= 0) return;   // only when the coordinates span more than 32 bits
        // Here x carries the fraction and may fall: from (5,0) to (3,4) the slope is -2048, giving
        // columns 5, 4, 4, 3, 3.
        int32_t slope = (int32_t)((uint32_t)Sub(x1, x0) << 12) / run;
        int32_t x = (int32_t)((uint32_t)x0 << 12);
        for (int32_t y = y0;; ++y) {
            Plot(job, x >> 12, y);
            if (y == y1) break;
            x = Add(x, slope);
        }
    }
}

}  // namespace

void DrawLine(Surface& surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour)
{
    Walk(surface, x0, y0, x1, y1, false, colour);
}

void DarkenLine(Surface& surface, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    Walk(surface, x0, y0, x1, y1, true, surface.namedColours[kGrey]);
}
