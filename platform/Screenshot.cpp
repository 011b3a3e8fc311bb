// PNG writer for screenshots, through libpng.
#include "platform/Screenshot.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace {
void WidenRow(const uint16_t* in, int32_t width, uint8_t* out) {
    for (int32_t x = 0; x < width; x++) {
        uint16_t p = in[x];
        uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        out[3 * x + 0] = (uint8_t)(r * 255 / 31);
        out[3 * x + 1] = (uint8_t)(g * 255 / 63);
        out[3 * x + 2] = (uint8_t)(b * 255 / 31);
    }
}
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
        WidenRow((const uint16_t*)((const uint8_t*)pixels + (size_t)y * pitchBytes), width, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::free(row);
    return std::fclose(f) == 0;
}
