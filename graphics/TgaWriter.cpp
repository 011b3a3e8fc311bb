// The photograph writer: 18-byte header, then blue, green, red per pixel.
#include "graphics/TgaWriter.h"

#include "files/FileWriter.h"
#include "graphics/Surface.h"

// Saves the colour buffer as an uncompressed 24-bit TGA, widening each pixel through UnpackColour.
// Missing pixels or unsuitable sizes return false before a file is opened. After that the result
// is that of Close, as the single writes are not checked.
bool SaveTga(const Surface& surface, FileContext* files, const char* fileName) {
    const uint16_t* pixels = surface.Pixels();
    const PixelBuffer* buffer = surface.colourBuffer;
    if (!pixels || buffer->width <= 0 || buffer->height <= 0) return false;
    int32_t width = buffer->width;
    int32_t height = buffer->height;
    // The header holds 16-bit sizes.
    if (width > 65535 || height > 65535) return false;

    FileWriter writer(files);
    if (!writer.Open(fileName, false)) return false;
    uint8_t header[18] = {};
    header[2] = 2;
    // Low byte first: width 320 is written as 64, 1.
    header[12] = (uint8_t)width;
    header[13] = (uint8_t)(width >> 8);
    header[14] = (uint8_t)height;
    header[15] = (uint8_t)(height >> 8);
    header[16] = 24;
    // Marks the top row as first, so pixels go out in buffer order; ReadTga tests the same bit.
    header[17] = 0x20;
    writer.WriteBytes(header, 18);
    int32_t count = width * height;
    for (int32_t i = 0; i < count; i++) {
        int32_t red, green, blue;
        surface.UnpackColour(pixels[i], &red, &green, &blue);
        uint8_t bgr[3] = {(uint8_t)blue, (uint8_t)green, (uint8_t)red};
        writer.WriteBytes(bgr, 3);
    }
    return writer.Close();
}
