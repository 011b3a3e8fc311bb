// Image widgets: region and whole-bitmap forms.
#include "ui/ImageWidget.h"

#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"
#include "ui/Screen.h"

// Draws a rectangle of a bitmap at the screen's origin plus the widget's position. The
// constructors fix that rectangle, as a given region or as the whole bitmap, and Draw then picks
// the effect from the current look and the blit from the enabled flag.
ImageWidget::ImageWidget(int32_t id, Bitmap* bitmap, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY,
                         int32_t width, int32_t height)
    : Widget(id, x, y, width, height), bitmap(bitmap), sourceX(sourceX), sourceY(sourceY) {}

ImageWidget::ImageWidget(int32_t id, Bitmap* bitmap, int32_t x, int32_t y, int32_t alignment, bool enabled)
    : Widget(id, x, y, bitmap ? bitmap->width : 0, bitmap ? bitmap->height : 0), bitmap(bitmap) {
    this->enabled = enabled ? 1 : 0;
    if (alignment == 4) {
        // Here width is the member already set from the bitmap, while x is the parameter. A bitmap
        // 33 wide centred on 100 starts at 84.
        this->x = x - (width >> 1);
        this->y = y - (height >> 1);
    }
}

void ImageWidget::Draw(Screen* screen) {
    if (!bitmap) return;
    int32_t left = screen->originX + x;
    int32_t top = screen->originY + y;
    Look look = CurrentLook(screen);
    if (look == kLookPressed && bitmap->owner) {
        // Pushed in: a pixel down and right, the edge it leaves in shadow.
        DarkenRect(*bitmap->owner, left, top, width, 1);
        // Starts a row lower so the corner pixel is not darkened twice.
        DarkenRect(*bitmap->owner, left, top + 1, 1, height - 1);
        left++;
        top++;
    } else if (look == kLookLit && bitmap->owner) {
        OutlineRect(*bitmap->owner, left - 1, top - 1, width + 2, height + 2, bitmap->owner->PackColour(255, 255, 255));
    }
    if (enabled) {
        BlitTinted(*bitmap, left, top, sourceX, sourceY, width, height, colourMask);
    } else {
        BlitDimmed(*bitmap, left, top, sourceX, sourceY, width, height, colourMask);
    }
}
