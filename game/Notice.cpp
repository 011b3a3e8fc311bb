// The notice box: measured from its text, centred across the bottom of the
// picture, and what lies under it kept for screenshots.
#include "game/Notice.h"

#include "graphics/Font.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"

// Replaces whatever notice is showing and starts its 60 frames again. At most 95 characters are
// kept, which leaves room for the closing zero; a null line adds nothing.
void Notice::Show(int32_t id, const char* line, const char* detail) {
    textId = id;
    int32_t n = 0;
    auto append = [&](const char* part) {
        while (part && *part && n < kTextSize - 1) text[n++] = *part++;
    };
    append(line);
    if (detail && *detail) {
        append(" ");
        append(detail);
    }
    text[n] = 0;
    framesLeft = kFrames;
}

void Notice::Tick() {
    if (framesLeft > 0) framesLeft--;
}

void Notice::Draw(Surface& surface, const Font* font) {
    // Cleared before the early returns, so that SwapCovered does nothing when this frame drew no
    // box.
    coveredWidth = coveredHeight = 0;
    coveredTurned = 0;
    uint16_t* pixels = surface.Pixels();
    if (!Showing() || !font || !pixels) return;
    // On a 320 pixel wide surface this is 312 - 12 = 300 pixels of text.
    int32_t widest = (surface.width < kMaxWidth ? surface.width : kMaxWidth) - 2 * kPadX;
    // A text too long for the box loses its end rather than spill out of it.
    int32_t n = 0;
    while (text[n]) n++;
    while (n > 0 && TextWidth(*font, text) > widest) text[--n] = 0;
    int32_t width = TextWidth(*font, text) + 2 * kPadX;
    int32_t height = font->cellHeight + 2 * kPadY;
    // covered holds 312 x 20 pixels. The trimming above bounds the width and this test the height,
    // so the copy below stays inside it.
    if (height > kMaxHeight) return;
    int32_t x = (surface.width - width) >> 1;
    int32_t y = surface.height - kBottomGap - height;
    if (y < 0) return;

    // Must run before the box is painted, or covered would keep the box and not the picture.
    for (int32_t j = 0; j < height; j++) {
        for (int32_t i = 0; i < width; i++) covered[j * width + i] = pixels[(y + j) * surface.width + x + i];
    }
    coveredX = x;
    coveredY = y;
    coveredWidth = width;
    coveredHeight = height;

    FillRect(surface, x, y, width, height, surface.PackColour(24, 24, 48));
    OutlineRect(surface, x, y, width, height, surface.PackColour(255, 255, 255));
    DrawText(*font, text, x + kPadX, y + kPadY);
}

void Notice::SwapCovered(Surface& surface) {
    uint16_t* pixels = surface.Pixels();
    if (!pixels || coveredWidth <= 0) return;
    for (int32_t j = 0; j < coveredHeight; j++) {
        for (int32_t i = 0; i < coveredWidth; i++) {
            int32_t x = coveredX + i, y = coveredY + j;
            // After a half turn the box lies mirrored in both directions: on a width of 320,
            // column 100 is now column 219.
            if (coveredTurned) {
                x = surface.width - 1 - x;
                y = surface.height - 1 - y;
            }
            uint16_t& on = pixels[y * surface.width + x];
            uint16_t& kept = covered[j * coveredWidth + i];
            // An exchange and not a copy, so a second call puts the box back exactly.
            uint16_t swapped = on;
            on = kept;
            kept = swapped;
        }
    }
}
