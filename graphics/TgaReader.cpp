// TGA reading: header, 24/32-bit pixels in either row order, transparency by
// alpha, and colour reduction in image order.
#include "graphics/TgaReader.h"

#include "base/Heap.h"
#include "files/FileReader.h"
#include "graphics/Bitmap.h"
#include "graphics/Surface.h"

namespace {
// Turns TGA pixels into 8-bit indices and a palette of 16-bit colours in two passes. The first
// packs each pixel into its image position and marks the opaque ones. The second walks the image
// from the top and sends new colours to ReduceColour, so the palette does not depend on the file's
// row order. Slots are given out from 1, which leaves index 0 to transparent pixels.
const uint16_t kUnknown = 0xFFFF;

// Without a surface the layout falls back to 5, 6, 5. Pack must use the same layout, or the colour
// distances become meaningless.
void Unpack(const Surface* surface, uint16_t pixel, int32_t* red, int32_t* green, int32_t* blue) {
    if (surface) {
        surface->UnpackColour(pixel, red, green, blue);
    } else {
        *red = ((pixel >> 11) & 31) << 3;
        *green = ((pixel >> 5) & 63) << 2;
        *blue = (pixel & 31) << 3;
    }
}

uint16_t Pack(const Surface* surface, int32_t red, int32_t green, int32_t blue) {
    if (surface) return surface->PackColour(red, green, blue);
    return (uint16_t)(((red >> 3) << 11) + ((green >> 2) << 5) + (blue >> 3));
}
}

uint8_t ReduceColour(const Surface* surface, uint16_t* palette, int32_t* next, uint16_t colour) {
    for (int32_t i = 1; i < *next; i++) {
        if (palette[i] == colour) return (uint8_t)i;
    }
    if (*next < 256) {
        int32_t slot = (*next)++;
        palette[slot] = colour;
        return (uint8_t)slot;
    }
    int32_t r, g, b;
    Unpack(surface, colour, &r, &g, &b);
    // Larger than the greatest distance between 8-bit colours, 3 x 255 x 255 = 195075, so the
    // first entry compared always replaces it.
    int32_t best = 1048575;
    int32_t bestIndex = 0;
    for (int32_t i = 1; i < 256; i++) {
        int32_t pr, pg, pb;
        Unpack(surface, palette[i], &pr, &pg, &pb);
        int32_t d = (r - pr) * (r - pr) + (g - pg) * (g - pg) + (b - pb) * (b - pb);
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return (uint8_t)bestIndex;
}

bool ReadTga(Bitmap& bitmap, FileReader& reader) {
    bitmap.Clear();
    if (reader.BytesLeft() < kTgaHeaderSize) return false;
    uint8_t header[kTgaHeaderSize];
    reader.ReadBytes(header, kTgaHeaderSize);
    if (header[1] != 0) return false;

    // Sizes are stored low byte first: bytes 64 and 1 make 320.
    int32_t width = header[12] | (header[13] << 8);
    int32_t height = header[14] | (header[15] << 8);
    int64_t count = (int64_t)width * height;
    if (count == 0) return false;   // nothing to hold, nothing worth caching

    bool compressed = header[2] >= 8;
    int32_t bytesPerPixel = header[16] == 24 ? 3 : header[16] == 32 ? 4 : 0;
    // Zero bytes per pixel makes the length check below pass and leads to the blank picture.
    if (compressed) bytesPerPixel = 0;
    // Checked before the bitmap is created, so a short file costs no allocation. The product is
    // 64-bit because two 16-bit sizes can exceed 32 bits.
    if ((int64_t)reader.BytesLeft() < count * bytesPerPixel) return false;

    if (!bitmap.CreateBlank(width, height)) return false;
    if (bytesPerPixel == 0) return true;   // a blank picture of the header's size, as designed

    // Packed colours in image order; opacity is marked in the index array
    // until the reduction below replaces it.
    uint16_t* packed = (uint16_t*)HeapAlloc((size_t)count * sizeof(uint16_t));
    uint8_t* row = (uint8_t*)HeapAlloc((size_t)width * (size_t)bytesPerPixel);
    if (!packed || !row) {
        HeapFree(packed);
        HeapFree(row);
        bitmap.Clear();
        return false;
    }
    const Surface* surface = bitmap.owner;
    bool topDown = (header[17] & 0x20) != 0;
    for (int32_t fileRow = 0; fileRow < height; fileRow++) {
        // A bottom-up file starts with the lowest row: at height 4, file row 0 goes to y = 3.
        int32_t y = topDown ? fileRow : height - 1 - fileRow;
        reader.ReadBytes(row, width * bytesPerPixel);
        const uint8_t* in = row;
        for (int32_t x = 0; x < width; x++, in += bytesPerPixel) {
            int32_t i = y * width + x;
            bool opaque = bytesPerPixel == 3 || in[3] >= 128;
            // The file stores blue, green, red, so the bytes are passed in reverse.
            packed[i] = Pack(surface, in[2], in[1], in[0]);
            bitmap.pixels[i] = opaque ? 1 : 0;
        }
    }
    HeapFree(row);

    // Each colour always reduces to the same index once met, so a table of
    // colours seen saves the palette searches.
    uint16_t* known = (uint16_t*)HeapAlloc(65536 * sizeof(uint16_t));
    if (known) {
        // Indices fit in 8 bits, so 0xFFFF cannot be mistaken for one. If this table could not be
        // allocated, the result is the same, only slower.
        for (int32_t c = 0; c < 65536; c++) known[c] = kUnknown;
    }
    int32_t next = 1;
    for (int64_t i = 0; i < count; i++) {
        if (!bitmap.pixels[i]) continue;
        uint16_t c = packed[i];
        if (known && known[c] != kUnknown) {
            bitmap.pixels[i] = (uint8_t)known[c];
            continue;
        }
        uint8_t index = ReduceColour(surface, bitmap.palette, &next, c);
        // Remembering the index is valid because used slots are never rewritten and nearest
        // matches begin only once the palette is full.
        if (known) known[c] = index;
        bitmap.pixels[i] = index;
    }
    HeapFree(known);
    HeapFree(packed);
    return true;
}
