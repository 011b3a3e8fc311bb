// The hint label: placement on Show and the boxed drawing until expiry.
#include "ui/HintLabel.h"

#include "base/Ticks.h"
#include "graphics/Font.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"
#include "ui/UiContext.h"
#include "ui/Widget.h"

namespace {
const uint32_t kShowTime = 1000;   // milliseconds
const int32_t kSmallOutlinedFont = 3;
}

void HintLabel::Show(int32_t textId, Point point) {
    font = game ? game->FontAt(kSmallOutlinedFont) : nullptr;
    expiry = Ticks() + kShowTime;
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

void HintLabel::Draw() {
    // Unsigned comparison, as designed: a wrapped tick count ends the hint.
    if (Ticks() >= expiry) return;
    Surface* surface = game ? game->BackSurface() : nullptr;
    if (!font || !surface || !text) return;
    DarkenRect(*surface, x + 1, y + 1, width, font->cellHeight);
    OutlineRect(*surface, x, y, width + 2, font->cellHeight, surface->namedColours[kBlack]);
    DrawText(*font, text, x + 1, y + 1);
}
