// The hint label: placement on Show and the boxed drawing until expiry.
#include "ui/HintLabel.h"

#include "base/Ticks.h"
#include "graphics/Font.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"
#include "ui/UiContext.h"
#include "ui/Widget.h"

namespace {
const int32_t kSmallOutlinedFont = 3;
}

// The font is looked up again on every call, and without one the width is 0 and Draw shows
// nothing.
void HintLabel::Show(int32_t textId, Point point, uint32_t durationMs) {
    font = game ? game->FontAt(kSmallOutlinedFont) : nullptr;
    expiry = Ticks() + durationMs;
    firstTime = 0;
    text = game ? game->Text(textId) : "<MISSING>";
    width = font ? TextWidth(*font, text) : 0;
    x = point.x;
    y = point.y;
    Surface* surface = game ? game->BackSurface() : nullptr;
    if (surface && x + width > surface->width) x = surface->width - width;
}

void HintLabel::ShowBelow(int32_t textId, const Widget* widget) {
    Show(textId, Point{widget->x, widget->y + widget->height});
}

bool HintLabel::ShowFirstTime(int32_t textId, Point point, uint32_t durationMs) {
    for (int32_t i = 0; i < firstTimeCount; i++) {
        if (firstTimeShown[i] == textId) return false;
    }
    // Past the capacity a hint is shown every time rather than never.
    if (firstTimeCount < kFirstTimeCapacity) firstTimeShown[firstTimeCount++] = textId;
    // Show clears firstTime, so the mark has to be set after this call or EndFirstTime would pass
    // the hint by.
    Show(textId, point, durationMs);
    firstTime = 1;
    return true;
}

void HintLabel::EndFirstTime() {
    // Draw stops once the tick count reaches expiry, so setting it to now hides the hint at the
    // next drawing.
    if (firstTime) expiry = Ticks();
    firstTime = 0;
}

int32_t HintLabel::BoxHeight() const { return font ? font->cellHeight + 1 : 0; }

void HintLabel::MoveClearOf(int32_t left, int32_t top, int32_t rectWidth, int32_t rectHeight) {
    const int32_t w = BoxWidth(), h = BoxHeight();
    // Boxes that merely touch do not meet: a hint with x + w equal to left stays where it is.
    if (x >= left + rectWidth || left >= x + w || y >= top + rectHeight || top >= y + h) return;
    // One empty column is kept between the two. With w 42 and left 100 the hint goes to x 57 and
    // covers 57 to 98; with left 42 the result would be -1, so it goes below instead.
    if (left - w - 1 >= 0) {
        x = left - w - 1;
    } else {
        y = top + rectHeight + 1;
    }
}

void HintLabel::Draw() {
    // Unsigned comparison, as designed: a wrapped tick count ends the hint.
    if (Ticks() >= expiry) return;
    Surface* surface = game ? game->BackSurface() : nullptr;
    if (!font || !surface || !text) return;
    DarkenRect(*surface, x + 1, y + 1, width, font->cellHeight);
    OutlineRect(*surface, x, y, width + 2, font->cellHeight, surface->namedColours[kBlack]);
    DrawText(*font, text, x + 1, y + 1);
}
