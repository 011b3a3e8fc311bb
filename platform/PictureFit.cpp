// Whole-number scaling of the picture into the window.
#include "platform/PictureFit.h"

namespace {
// Computes one offset and scale in FitPicture, which AreaToPicturePoint undoes by subtracting the
// offset, dividing and clamping to the picture.
int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// Rounds towards minus infinity, so the pixel left of the picture is -1, not 0.
int32_t FloorDivide(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}

PictureFit FitPicture(int32_t areaWidth, int32_t areaHeight, int32_t pictureWidth, int32_t pictureHeight) {
    PictureFit fit = {0, 0, 1};
    if (pictureWidth <= 0 || pictureHeight <= 0) return fit;
    int32_t across = areaWidth / pictureWidth;
    int32_t down = areaHeight / pictureHeight;
    // The tighter direction decides: a 320 x 240 picture in a 1000 x 500 area fits 3 times across
    // and 2 down, so it gets scale 2 at (180, 10).
    int32_t scale = across < down ? across : down;
    fit.scale = scale < 1 ? 1 : scale;
    // Negative when the area is narrower than the picture, which crops both sides.
    fit.x = (areaWidth - pictureWidth * fit.scale) / 2;
    fit.y = (areaHeight - pictureHeight * fit.scale) / 2;
    return fit;
}

void AreaToPicturePoint(const PictureFit& fit, int32_t pictureWidth, int32_t pictureHeight, int32_t ax, int32_t ay,
                        int32_t* px, int32_t* py) {
    int32_t scale = fit.scale < 1 ? 1 : fit.scale;
    *px = Clamp(FloorDivide(ax - fit.x, scale), 0, pictureWidth - 1);
    *py = Clamp(FloorDivide(ay - fit.y, scale), 0, pictureHeight - 1);
}
