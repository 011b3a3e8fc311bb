// Bitmap blits: one clipping routine shared by every variant, then a plain
// per-pixel loop for each kind of value written.
#include "graphics/Blit.h"

#include "graphics/Bitmap.h"
#include "graphics/PixelBuffer.h"
#include "graphics/Surface.h"

namespace {

// One axis after clipping: first destination unit (pixel or cell), first
// source pixel, number of destination units.
struct Span {
    int32_t dest;
    int32_t source;
    int32_t count;
};

// Clips one axis as designed: nothing when dest <= -count or dest >= limit,
// cut at 0 (each destination unit cut skips `step` source pixels), then at
// limit. Then keeps every source read, source + step * i, inside
// [0, extent): callers are trusted to pass a rectangle inside the bitmap,
// but a buffer is never read outside. 64-bit so extreme arguments cannot wrap.
bool ClipAxis(int64_t dest, int64_t source, int64_t count, int64_t limit, int64_t extent, int64_t step, Span* out)
{
    if (dest <= -count || dest >= limit) return false;
    if (dest < 0) {
        source -= dest * step;
        count += dest;
        dest = 0;
    }
    if (dest + count > limit) count = limit - dest;

    if (source < 0) {
        int64_t skip = (-source + step - 1) / step;
        dest += skip;
        source += skip * step;
        count -= skip;
    }
    if (count <= 0 || source >= extent) return false;
    int64_t fit = (extent - 1 - source) / step + 1;
    if (count > fit) count = fit;

    out->dest = (int32_t)dest;
    out->source = (int32_t)source;
    out->count = (int32_t)count;
    return true;
}

// Everything a blit loop needs once clipping is done. dest points at the
// first destination pixel (cell corner for the doubled blit).
struct BlitJob {
    uint16_t* dest;
    int32_t destStride;
    const uint8_t* source;
    int32_t sourceStride;
    int32_t columns;
    int32_t rows;
    const uint16_t* palette;
    Surface* surface;
};

// scale: destination pixels per destination unit (2 for the doubled blit);
// step: source pixels per destination unit (2 for the halved blit).
bool Prepare(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
             int32_t scale, int32_t step, BlitJob* job)
{
    Surface* surface = bitmap.owner;
    if (!surface || !surface->colourBuffer || !surface->colourBuffer->pixels) return false;
    if (bitmap.IsEmpty() || !bitmap.palette) return false;
    const PixelBuffer& buffer = *surface->colourBuffer;

    Span across, down;
    if (!ClipAxis(x, sourceX, width, buffer.width / scale, bitmap.width, step, &across)) return false;
    if (!ClipAxis(y, sourceY, height, buffer.height / scale, bitmap.height, step, &down)) return false;

    job->destStride = buffer.width;
    job->dest = buffer.pixels + (int64_t)down.dest * scale * buffer.width + (int64_t)across.dest * scale;
    job->sourceStride = bitmap.width;
    job->source = bitmap.pixels + (int64_t)down.source * bitmap.width + across.source;
    job->columns = across.count;
    job->rows = down.count;
    job->palette = bitmap.palette;
    job->surface = surface;
    return true;
}

}  // namespace

void Blit(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height)
{
    BlitJob job;
    if (!Prepare(bitmap, x, y, sourceX, sourceY, width, height, 1, 1, &job)) return;
    for (int32_t row = 0; row < job.rows; ++row) {
        const uint8_t* src = job.source + (int64_t)row * job.sourceStride;
        uint16_t* dst = job.dest + (int64_t)row * job.destStride;
        for (int32_t column = 0; column < job.columns; ++column) {
            uint8_t index = src[column];
            if (index) dst[column] = job.palette[index];
        }
    }
}

void BlitDouble(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height)
{
    // Cells sit on even pixels: an odd coordinate moves to the even pixel
    // below it (arithmetic shift, so -1 goes to cell -1).
    BlitJob job;
    if (!Prepare(bitmap, x >> 1, y >> 1, sourceX, sourceY, width, height, 2, 1, &job)) return;
    for (int32_t row = 0; row < job.rows; ++row) {
        const uint8_t* src = job.source + (int64_t)row * job.sourceStride;
        uint16_t* top = job.dest + (int64_t)row * 2 * job.destStride;
        uint16_t* bottom = top + job.destStride;
        for (int32_t column = 0; column < job.columns; ++column) {
            uint8_t index = src[column];
            if (!index) continue;
            uint16_t colour = job.palette[index];
            top[2 * column] = colour;
            top[2 * column + 1] = colour;
            bottom[2 * column] = colour;
            bottom[2 * column + 1] = colour;
        }
    }
}

void BlitHalf(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height)
{
    BlitJob job;
    if (!Prepare(bitmap, x, y, sourceX, sourceY, (width - 1) >> 1, (height - 1) >> 1, 1, 2, &job)) return;
    for (int32_t row = 0; row < job.rows; ++row) {
        const uint8_t* src = job.source + (int64_t)row * 2 * job.sourceStride;
        uint16_t* dst = job.dest + (int64_t)row * job.destStride;
        for (int32_t column = 0; column < job.columns; ++column) {
            uint8_t index = src[2 * column];
            if (index) dst[column] = job.palette[index];
        }
    }
}

void BlitTinted(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                uint16_t colour)
{
    BlitJob job;
    if (!Prepare(bitmap, x, y, sourceX, sourceY, width, height, 1, 1, &job)) return;
    for (int32_t row = 0; row < job.rows; ++row) {
        const uint8_t* src = job.source + (int64_t)row * job.sourceStride;
        uint16_t* dst = job.dest + (int64_t)row * job.destStride;
        for (int32_t column = 0; column < job.columns; ++column) {
            uint8_t index = src[column];
            if (index) dst[column] = job.palette[index] & colour;
        }
    }
}

void BlitDimmed(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                uint16_t colour)
{
    BlitJob job;
    if (!Prepare(bitmap, x, y, sourceX, sourceY, width, height, 1, 1, &job)) return;
    // The mask clears the bit each channel received from its neighbour above.
    uint16_t grey = job.surface->namedColours[kGrey];
    for (int32_t row = 0; row < job.rows; ++row) {
        const uint8_t* src = job.source + (int64_t)row * job.sourceStride;
        uint16_t* dst = job.dest + (int64_t)row * job.destStride;
        for (int32_t column = 0; column < job.columns; ++column) {
            uint8_t index = src[column];
            if (index) dst[column] = (uint16_t)(((job.palette[index] & colour) >> 1) & grey);
        }
    }
}

void BlitBlended(const Bitmap& bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                 int32_t alpha)
{
    BlitJob job;
    if (!Prepare(bitmap, x, y, sourceX, sourceY, width, height, 1, 1, &job)) return;
    const Surface& surface = *job.surface;
    int32_t keep = 256 - alpha;
    for (int32_t row = 0; row < job.rows; ++row) {
        const uint8_t* src = job.source + (int64_t)row * job.sourceStride;
        uint16_t* dst = job.dest + (int64_t)row * job.destStride;
        for (int32_t column = 0; column < job.columns; ++column) {
            uint8_t index = src[column];
            if (!index) continue;
            int32_t sr, sg, sb, dr, dg, db;
            surface.UnpackColour(job.palette[index], &sr, &sg, &sb);
            surface.UnpackColour(dst[column], &dr, &dg, &db);
            dst[column] = surface.PackColour((alpha * sr + keep * dr) >> 8, (alpha * sg + keep * dg) >> 8,
                                             (alpha * sb + keep * db) >> 8);
        }
    }
}
