// The btm and tga subcommands: TGA pictures into the BTM cache form and back.
#include <cstdio>

#include "files/FileReader.h"
#include "files/FileWriter.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmReader.h"
#include "graphics/BtmWriter.h"
#include "graphics/Surface.h"
#include "graphics/TgaReader.h"
#include "tools/Tools.h"

namespace {
// Converts single pictures between TGA and BTM, with a Bitmap as the common form in memory. Both
// commands run the same course: help, argument count, a 1 x 1 Surface that serves for its colour
// format, then a chain of open, read and write in which the first failure prints a message and
// sets status 2. The output is not attempted until the input has been read in full, so a bad input
// leaves an existing output file alone. The Surface has to outlive the Bitmap built on it.
const char kBtmUsage[] =
    "usage: beamset-tools btm IN.tga OUT.btm\n"
    "Reads an uncompressed 24- or 32-bit TGA, reduces it to a 256-colour palette\n"
    "(alpha below 128 is transparent, index 0) and writes it in the BTM form.\n";
const char kTgaUsage[] =
    "usage: beamset-tools tga IN.btm OUT.tga\n"
    "Decodes a BTM picture and writes it as a 32-bit top-to-bottom TGA; index 0\n"
    "gets alpha 0 and every other pixel alpha 255, so the picture converts back\n"
    "to the same BTM.\n";

// The game's pixel format; tools have no Game and no heap-owned display.
Surface* MakeSurface() {
    Surface* surface = new Surface;
    if (surface) surface->Setup(1, 1, nullptr, 5, 6, 5);
    return surface;
}

// The bitmap must have its owner surface alive, since the palette holds packed colours that the
// owner unpacks.
bool WriteTga32(const Bitmap& bitmap, const char* fileName) {
    FileWriter writer(nullptr);
    if (!writer.Open(fileName, false)) return false;
    uint8_t header[18] = {};
    // Type 2 is uncompressed true colour. The zeroed bytes around it mean no id field, no colour
    // map and an origin of 0, 0, so pixels start right after the 18 bytes.
    header[2] = 2;
    // TGA sizes are 16-bit little-endian: a width of 300 (0x012C) is stored as 0x2C, 0x01.
    header[12] = (uint8_t)bitmap.width;
    header[13] = (uint8_t)(bitmap.width >> 8);
    header[14] = (uint8_t)bitmap.height;
    header[15] = (uint8_t)(bitmap.height >> 8);
    header[16] = 32;
    header[17] = 0x20 | 8;   // top to bottom, 8 alpha bits
    writer.WriteBytes(header, 18);
    int32_t count = bitmap.width * bitmap.height;
    for (int32_t i = 0; i < count; i++) {
        uint8_t index = bitmap.pixels[i];
        int32_t red, green, blue;
        bitmap.owner->UnpackColour(bitmap.palette[index], &red, &green, &blue);
        // TGA stores blue first. Alpha depends on the index and not on the colour, so a visible
        // pixel with the same colour as palette entry 0 stays opaque.
        uint8_t bgra[4] = {(uint8_t)blue, (uint8_t)green, (uint8_t)red, (uint8_t)(index == 0 ? 0 : 255)};
        writer.WriteBytes(bgra, 4);
    }
    return writer.Close();
}
}

int ToolBtm(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::fputs(kBtmUsage, stdout);
        return 0;
    }
    // The arguments start after the subcommand name, so argv[0] is the input and argv[1] the
    // output.
    if (argc != 2) {
        std::fputs(kBtmUsage, stderr);
        return 2;
    }
    Surface* surface = MakeSurface();
    if (!surface) {
        std::fprintf(stderr, "beamset-tools btm: out of memory\n");
        return 2;
    }
    int status = 0;
    {
        // The inner block ends the lives of the bitmap and reader before the surface they depend
        // on is deleted below.
        Bitmap bitmap(surface);
        FileReader reader(nullptr);
        if (!reader.Open(argv[0], false)) {
            std::fprintf(stderr, "beamset-tools btm: cannot open '%s'\n", argv[0]);
            status = 2;
        } else if (!ReadTga(bitmap, reader)) {
            std::fprintf(stderr,
                         "beamset-tools btm: '%s' is not a usable TGA (truncated, colour-mapped, empty or too large)\n",
                         argv[0]);
            status = 2;
        } else if (!SaveBtm(bitmap, nullptr, argv[1])) {
            std::fprintf(stderr, "beamset-tools btm: cannot write '%s'\n", argv[1]);
            status = 2;
        }
    }
    delete surface;
    return status;
}

int ToolTga(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::fputs(kTgaUsage, stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs(kTgaUsage, stderr);
        return 2;
    }
    Surface* surface = MakeSurface();
    if (!surface) {
        std::fprintf(stderr, "beamset-tools tga: out of memory\n");
        return 2;
    }
    int status = 0;
    {
        // Scoped like the bitmap in ToolBtm: it must be gone before its surface is deleted.
        Bitmap bitmap(surface);
        FileReader reader(nullptr);
        if (!reader.Open(argv[0], false)) {
            std::fprintf(stderr, "beamset-tools tga: cannot open '%s'\n", argv[0]);
            status = 2;
        } else if (!ReadBtm(bitmap, reader)) {
            std::fprintf(stderr, "beamset-tools tga: '%s' is not a valid BTM picture\n", argv[0]);
            status = 2;
        } else if (!WriteTga32(bitmap, argv[1])) {
            std::fprintf(stderr, "beamset-tools tga: cannot write '%s'\n", argv[1]);
            status = 2;
        }
    }
    delete surface;
    return status;
}
