// An RGB picture read from a PNG file (a shot of the game), for comparing
// pictures in tests; empty when the file cannot be read.
#pragma once
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    explicit PngPicture(const std::string& path) {
        png_image image = {};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return;
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return;
        width = (int32_t)image.width;
        height = (int32_t)image.height;
        rgb = std::move(pixels);
    }
    bool Loaded() const { return width > 0; }
    const uint8_t* At(int32_t x, int32_t y) const { return &rgb[((size_t)y * width + x) * 3]; }
    bool operator==(const PngPicture& o) const { return width == o.width && height == o.height && rgb == o.rgb; }

    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
};
