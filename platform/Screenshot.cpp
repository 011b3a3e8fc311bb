// PNG writer for screenshots, through libpng.
#include "platform/Screenshot.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Unpacks 5, 6 and 5 bits for red, green and blue from the top down; out must hold 3 * width
// bytes. For example 0x8410 splits into 16, 32, 16 and becomes 131, 129, 131.
void WidenRow(const uint16_t* in, int32_t width, uint8_t* out) {
    for (int32_t x = 0; x < width; x++) {
        uint16_t p = in[x];
        uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        out[3 * x + 0] = (uint8_t)(r * 255 / 31);
        out[3 * x + 1] = (uint8_t)(g * 255 / 63);
        out[3 * x + 2] = (uint8_t)(b * 255 / 31);
    }
}

// The growing buffer EncodePng hands to libpng: size bytes used of capacity allocated. Once failed
// is set it stays set until the next EncodePng call resets the struct.
struct MemoryPng {
    uint8_t* data;
    size_t size, capacity;
    bool failed;
};

// After a failed growth the remaining chunks are dropped and libpng runs on to the end; EncodePng
// reads the flag afterwards.
void AppendToMemory(png_structp png, png_bytep bytes, png_size_t n) {
    MemoryPng* m = (MemoryPng*)png_get_io_ptr(png);
    if (m->failed) return;
    if (m->size + n > m->capacity) {
        // Room for twice what is needed keeps reallocations few: a first chunk of 8 bytes
        // allocates 16, then 25 more need 33 and allocate 66.
        size_t capacity = (m->size + n) * 2;
        // Kept in its own pointer, since a failed realloc leaves the old block alive and EncodePng
        // still has to free it.
        uint8_t* grown = (uint8_t*)std::realloc(m->data, capacity);
        if (!grown) {
            m->failed = true;
            return;
        }
        m->data = grown;
        m->capacity = capacity;
    }
    std::memcpy(m->data + m->size, bytes, n);
    m->size += n;
}

// Memory has nothing to flush, but a null flush callback would make libpng fall back on its stdio
// one.
void FlushNothing(png_structp) {}
}

bool WritePng(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t pitchBytes) {
    if (!path || !pixels || width <= 0 || height <= 0) return false;
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Allocated before setjmp so the error path can free it.
    uint8_t* row = (uint8_t*)std::malloc((size_t)width * 3);
    if (!png || !info || !row) {
        png_destroy_write_struct(&png, &info);
        std::free(row);
        std::fclose(f);
        return false;
    }
    // An error in a libpng call below jumps back here with a nonzero result. f, png, info and row
    // are not assigned after this point, so they still hold what must be released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::free(row);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; y++) {
        // The pitch counts bytes, so the row start is worked out on a byte pointer; rows may carry
        // padding.
        WidenRow((const uint16_t*)((const uint8_t*)pixels + (size_t)y * pitchBytes), width, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::free(row);
    // Buffered bytes may reach the disk only at the close, so its result decides success.
    return std::fclose(f) == 0;
}

bool EncodePng(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitchBytes, uint8_t** data,
               int32_t* size) {
    *data = nullptr;
    *size = 0;
    if (!pixels || width <= 0 || height <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    uint8_t* row = (uint8_t*)std::malloc((size_t)width * 3);
    // Static so that it keeps its value across the longjmp of an error.
    static MemoryPng memory;
    memory = MemoryPng{nullptr, 0, 0, false};
    if (!png || !info || !row) {
        png_destroy_write_struct(&png, &info);
        std::free(row);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::free(row);
        std::free(memory.data);
        return false;
    }
    png_set_write_fn(png, &memory, AppendToMemory, FlushNothing);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; y++) {
        WidenRow((const uint16_t*)((const uint8_t*)pixels + (size_t)y * pitchBytes), width, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::free(row);
    // The size is returned as an int32_t, so a larger PNG counts as a failure.
    if (memory.failed || memory.size > 0x7FFFFFFF) {
        std::free(memory.data);
        return false;
    }
    *data = memory.data;
    *size = (int32_t)memory.size;
    return true;
}
