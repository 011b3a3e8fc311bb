// Saves an RGB565 picture as an 8-bit RGB PNG file.
#pragma once
#include <cstdint>

// Channels are widened by repeating their top bits (31 -> 255, 63 -> 255), as
// a display shows them. Returns false when the file cannot be written.
bool WritePng(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t pitchBytes);
