// Turns the portrait frame buffer back into the landscape picture the player
// sees: landscape (lx, ly) is portrait column ly of row 319 - lx.
#pragma once
#include <cstdint>

// landscape: 320 x 240 pixels, rows 320 pixels apart.
void PortraitToLandscape(const uint16_t* portrait, int32_t portraitPitchBytes, uint16_t* landscape);

// A landscape surface point as the portrait display point that shows it.
inline void LandscapeToPortraitPoint(int32_t lx, int32_t ly, int32_t* px, int32_t* py) {
    *px = ly;
    *py = 319 - lx;
}
