// Saves an RGB565 picture as an 8-bit RGB PNG file.
#pragma once
#include <cstdint>

// Channels are widened to full range rounding down (v * 255 / 31 and
// v * 255 / 63), the way SDL's software renderer shows them, so a window's
// screenshot and a shot compare equal. False when the file cannot be written.
bool WritePng(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t pitchBytes);
// The same PNG in memory: *data is malloc'ed (the caller frees it with
// std::free) and holds *size bytes. False, with *data nullptr, on failure.
bool EncodePng(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitchBytes, uint8_t** data,
               int32_t* size);
