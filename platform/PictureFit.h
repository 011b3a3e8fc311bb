// Where the picture sits in a window of any size: the largest whole scale
// that fits, centred, black borders around it; and window points back to
// picture pixels.
#pragma once
#include <cstdint>

struct PictureFit {
    int32_t x, y;     // the picture's top-left corner in the area
    int32_t scale;    // at least 1: an area smaller than the picture crops it
};

PictureFit FitPicture(int32_t areaWidth, int32_t areaHeight, int32_t pictureWidth, int32_t pictureHeight);

// An area point to the picture pixel under it; points on the borders go to
// the nearest edge pixel.
void AreaToPicturePoint(const PictureFit& fit, int32_t pictureWidth, int32_t pictureHeight, int32_t ax, int32_t ay,
                        int32_t* px, int32_t* py);
