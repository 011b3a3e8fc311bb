// Rectangle fills, frames and darkening with the shared rectangle clipping.
#include "graphics/Rect.h"

#include "graphics/PixelBuffer.h"
#include "graphics/Surface.h"
#include "graphics/TextBoxes.h"

namespace {

// Fills, frames and darkens rectangles straight in the surface's colour buffer. ClipRectangle
// turns each request into a RectJob, and the loops then step from first by stride with no further
// bounds tests, so they may run only after it has returned true. The two rectangle darkenings
// share one loop and differ in shift and mask.
struct RectJob {
    uint16_t* first;   // top-left pixel of the clipped rectangle
    int32_t stride;
    int32_t width;
    int32_t height;
};

// The right and bottom limits are also held to the colour buffer, so a clip
// rectangle larger than the buffer can never lead to a write outside it.
bool ClipRectangle(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height, RectJob* job)
{
    PixelBuffer* buffer = surface.colourBuffer;
    if (!buffer || !buffer->pixels) return false;
    int64_t right = surface.clip.right < buffer->width ? surface.clip.right : buffer->width;
    int64_t bottom = surface.clip.bottom < buffer->height ? surface.clip.bottom : buffer->height;

    // Widened to 64 bits so that left + w cannot overflow, even when x and width are both near the
    // 32-bit limit.
    int64_t left = x, top = y, w = width, h = height;
    if (left < 0) {
        // Moving the left edge to 0 must also shorten the width: x = -5 with width 20 leaves
        // columns 0 to 14, so w is 15.
        w += left;
        left = 0;
    }
    if (top < 0) {
        h += top;
        top = 0;
    }
    if (left + w > right) w = right - left;
    if (top + h > bottom) h = bottom - top;
    // Also catches a rectangle wholly past the right edge: x = 330 against right = 320 gives w =
    // -10.
    if (w <= 0 || h <= 0) return false;

    job->stride = buffer->width;
    job->first = buffer->pixels + top * buffer->width + left;
    job->width = (int32_t)w;
    job->height = (int32_t)h;
    return true;
}

void DarkenWith(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height, int32_t shift, uint16_t mask)
{
    RectJob job;
    if (!ClipRectangle(surface, x, y, width, height, &job)) return;
    for (int32_t row = 0; row < job.height; ++row) {
        uint16_t* p = job.first + (int64_t)row * job.stride;
        // The shift lets the low bit of one channel slide into the top of the next, and the mask
        // clears it. In 5, 6, 5 white 0xFFFF shifts to 0x7FFF and grey 0x7BEF leaves 0x7BEF.
        for (int32_t column = 0; column < job.width; ++column) p[column] = (uint16_t)((p[column] >> shift) & mask);
    }
}

}  // namespace

void FillRect(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour)
{
    RectJob job;
    if (!ClipRectangle(surface, x, y, width, height, &job)) return;
    for (int32_t row = 0; row < job.height; ++row) {
        uint16_t* p = job.first + (int64_t)row * job.stride;
        for (int32_t column = 0; column < job.width; ++column) p[column] = colour;
    }
}

void FillRectNamed(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height, int32_t index)
{
    if (index < 0 || index >= kNamedColourCount) return;
    FillRect(surface, x, y, width, height, surface.namedColours[index]);
}

void OutlineRect(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t colour)
{
    RectJob job;
    if (!ClipRectangle(surface, x, y, width, height, &job)) return;
    uint16_t* p = job.first;
    for (int32_t column = 0; column < job.width; ++column) p[column] = colour;
    // The first and last rows are drawn whole outside this loop, so only the side pixels remain
    // here. At width 1 both writes hit the same pixel.
    for (int32_t row = 1; row < job.height - 1; ++row) {
        p = job.first + (int64_t)row * job.stride;
        p[0] = colour;
        p[job.width - 1] = colour;
    }
    if (job.height > 1) {
        p = job.first + (int64_t)(job.height - 1) * job.stride;
        for (int32_t column = 0; column < job.width; ++column) p[column] = colour;
    }
}

void DarkenRect(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Reported before clipping, so the recorder gets the rectangle as asked for, even if nothing
    // of it is drawn.
    RecordCover(x, y, width, height, false);
    DarkenWith(surface, x, y, width, height, 1, surface.namedColours[kGrey]);
}

void DarkenRectQuarter(Surface& surface, int32_t x, int32_t y, int32_t width, int32_t height)
{
    RecordCover(x, y, width, height, true);
    DarkenWith(surface, x, y, width, height, 2, surface.PackColour(63, 63, 63));
}

void DarkenPixel(Surface& surface, int32_t x, int32_t y)
{
    PixelBuffer* buffer = surface.colourBuffer;
    if (!buffer || !buffer->pixels) return;
    // The limits here are the buffer's, not the clip rectangle's, so a pixel outside the clip can
    // still be darkened.
    if (x < 0 || y < 0 || x >= buffer->width || y >= buffer->height) return;
    uint16_t& p = buffer->pixels[(int64_t)y * buffer->width + x];
    p = (uint16_t)((p >> 1) & surface.namedColours[kGrey]);
}
