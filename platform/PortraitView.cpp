// The inverse of the shell's quarter turn, for showing and saving the picture.
#include "platform/PortraitView.h"

void PortraitToLandscape(const uint16_t* portrait, int32_t portraitPitchBytes, uint16_t* landscape) {
    const uint8_t* base = (const uint8_t*)portrait;
    for (int32_t ly = 0; ly < 240; ly++) {
        uint16_t* out = landscape + ly * 320;
        for (int32_t lx = 0; lx < 320; lx++) {
            const uint16_t* row = (const uint16_t*)(base + (319 - lx) * portraitPitchBytes);
            out[lx] = row[ly];
        }
    }
}
