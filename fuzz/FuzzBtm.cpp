// The image cache decoder on arbitrary bytes: it either refuses them with the
// bitmap empty or gives a whole picture of a size it allows.
#include "files/FileReader.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "graphics/Bitmap.h"
#include "graphics/BtmReader.h"
#include "graphics/Surface.h"

int FuzzBtm(const uint8_t* data, size_t size) {
    char name[256];
    WriteFuzzFile("fuzz.btm", data, size, name);
    HeapBalance balance;
    Surface surface;
    surface.Setup(1, 1, nullptr, 5, 6, 5);
    FileReader reader(nullptr);
    Bitmap bitmap(&surface);
    FuzzCheck(reader.Open(name, false), "the input file opens");
    if (ReadBtm(bitmap, reader)) {
        FuzzCheck(bitmap.width >= 1 && bitmap.width <= kBtmMaxSide && bitmap.height >= 1 &&
                      bitmap.height <= kBtmMaxSide && bitmap.pixels && bitmap.palette,
                  "a decoded BTM has a size it allows and its buffers");
        uint32_t sum = 0;
        for (int32_t i = 0; i < bitmap.width * bitmap.height; i++) sum += bitmap.pixels[i];
        for (int32_t i = 0; i < 256; i++) sum += bitmap.palette[i];
        FuzzKeep(sum);
    } else {
        FuzzCheck(!bitmap.pixels && !bitmap.palette && bitmap.width == 0, "a refused BTM leaves the bitmap empty");
    }
    return 0;
}
