// Number labels: decimal formatting, layout and drawing.
#include "ui/NumberLabel.h"

#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "ui/LabelLayout.h"
#include "ui/Screen.h"
#include "ui/UiContext.h"

// Keeps a number as ready-made text, so drawing does no formatting. Both constructors end in
// SetValue, which turns the value into digits, measures them and places the label around its
// stored anchor. Changing value directly would leave the old text and size in place.
NumberLabel::NumberLabel(int32_t id, Font* font, int32_t red, int32_t green, int32_t blue, int32_t value, int32_t x,
                         int32_t y)
    : NumberLabel(id, font, red, green, blue, value, x, y, 1) {}

NumberLabel::NumberLabel(int32_t id, Font* font, int32_t red, int32_t green, int32_t blue, int32_t value, int32_t x,
                         int32_t y, int32_t alignment)
    : Widget(id, x, y, 0, 0),
      font(font),
      red(red),
      green(green),
      blue(blue),
      alignment(alignment),
      anchorX(x),
      anchorY(y) {
    SetValue(value);
}

void NumberLabel::SetValue(int32_t newValue) {
    value = newValue;
    // Digits backwards into a scratch buffer; 64 bits so the most negative value negates.
    int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    char digits[12];
    int32_t count = 0;
    // The body runs before the test so that 0 still yields one digit. For -305 the buffer holds 5,
    // 0, 3, and the copy below reverses it after the minus sign.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int32_t n = 0;
    if (value < 0) text[n++] = '-';
    while (count > 0) text[n++] = digits[--count];
    text[n] = 0;
    length = LabelLength(text);
    // Runs once the text is complete, as the width comes from it. The anchor stays fixed while x
    // moves: right-aligned at 100, a text growing from 8 to 16 pixels shifts x from 92 to 84.
    LayOutLabel(*this, font, text, alignment, anchorX, anchorY);
}

void NumberLabel::Draw(Screen* screen) {
    if (!font || !screen->game || !screen->game->BackSurface()) return;
    // Packed at draw time, as designed.
    uint16_t colour = screen->game->BackSurface()->PackColour(red, green, blue);
    DrawTextTinted(*font, text, screen->originX + x, screen->originY + y, colour);
}

bool NumberLabel::StylusDown(Screen* screen, int32_t px, int32_t py) { return HitWithMargin(screen, px, py); }

bool NumberLabel::Covers(const Screen* screen, int32_t px, int32_t py) const {
    return InsideWithMargin(screen, px, py);
}
