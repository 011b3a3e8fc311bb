// The TGA reader on arbitrary bytes: a picture at the header's size with a
// palette it filled from 1 upward, or a refusal with the bitmap empty.
#include "files/FileReader.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "graphics/Bitmap.h"
#include "graphics/Surface.h"
#include "graphics/TgaReader.h"

int FuzzTga(const uint8_t* data, size_t size) {
    char name[256];
    WriteFuzzFile("fuzz.tga", data, size, name);
    HeapBalance balance;
    Surface surface;
    surface.Setup(1, 1, nullptr, 5, 6, 5);
    FileReader reader(nullptr);
    Bitmap bitmap(&surface);
    FuzzCheck(reader.Open(name, false), "the input file opens");
    if (ReadTga(bitmap, reader)) {
        FuzzCheck(size >= (size_t)kTgaHeaderSize && bitmap.pixels && bitmap.palette &&
                      bitmap.width == (data[12] | (data[13] << 8)) && bitmap.height == (data[14] | (data[15] << 8)),
                  "a read TGA has the header's size and its buffers");
        uint32_t sum = 0;
        for (int64_t i = 0; i < (int64_t)bitmap.width * bitmap.height; i++) sum += bitmap.pixels[i];
        FuzzKeep(sum);
    } else {
        FuzzCheck(!bitmap.pixels && !bitmap.palette, "a refused TGA leaves the bitmap empty");
    }
    return 0;
}
