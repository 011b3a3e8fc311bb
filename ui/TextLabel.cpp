// Text labels: layout by alignment, drawing, refetching after a language change.
#include "ui/TextLabel.h"

#include "graphics/Font.h"
#include "graphics/Surface.h"
#include "ui/LabelLayout.h"
#include "ui/Screen.h"
#include "ui/UiContext.h"
#include "ui/WidgetLooks.h"

namespace {

// The colour is packed by the back surface it will be drawn on; with no game or surface it is 0.
uint16_t Pack(const UiContext* game, int32_t red, int32_t green, int32_t blue) {
    return game && game->BackSurface() ? game->BackSurface()->PackColour(red, green, blue) : 0;
}

}  // namespace

TextLabel::TextLabel(UiContext* game, int32_t id, Font* font, int32_t red, int32_t green, int32_t blue, int32_t textId,
                     int32_t x, int32_t y, int32_t alignment)
    : TextLabel(game, id, font, red, green, blue, game ? game->Text(textId) : "<MISSING>", x, y, alignment) {
    // Set after the delegated constructor, which leaves it at 0. A non-zero id is what makes
    // Refresh fetch the text again.
    this->textId = textId;
}

TextLabel::TextLabel(UiContext* game, int32_t id, Font* font, int32_t red, int32_t green, int32_t blue, const char* text,
                     int32_t x, int32_t y, int32_t alignment)
    : Widget(id, x, y, 0, 0),
      font(font),
      colour(Pack(game, red, green, blue)),
      alignment(alignment),
      anchorX(x),
      anchorY(y) {
    // Runs in the body because the layout reads font, alignment and anchor, which must be set
    // first. Until then the label has no size.
    SetText(text);
}

void TextLabel::SetText(const char* newText) {
    text = newText;
    length = LabelLength(text);
    // Works from the anchor, not the current x and y, so repeated calls start from the same point.
    LayOutLabel(*this, font, text, alignment, anchorX, anchorY);
}

void TextLabel::Refresh(Screen* screen) {
    // A label built from a plain string has id 0 and keeps its text.
    if (textId != 0 && screen->game) SetText(screen->game->Text(textId));
}

void TextLabel::Draw(Screen* screen) {
    if (!font) return;
    int32_t left = screen->originX + x;
    int32_t top = screen->originY + y;
    Surface* surface = screen->game ? screen->game->BackSurface() : nullptr;
    // Both other looks dereference surface, so without one the look stays plain.
    Look look = surface ? CurrentLook(screen) : kLookPlain;
    if (look == kLookPressed) {
        // Pushed in: a pixel down and right, a shade darker.
        DrawTextTinted(*font, text, left + 1, top + 1, PressedTint(*surface, colour));
        return;
    }
    DrawTextTinted(*font, text, left, top, colour);
    // With top 100 and height 20 the line is drawn at y 117, inside the label.
    if (look == kLookLit) DrawUnderline(*surface, left, top + height - 3, width, colour);
}

bool TextLabel::StylusDown(Screen* screen, int32_t px, int32_t py) { return HitWithMargin(screen, px, py); }

// The same margin as for taps, so hover and the pressed look agree with what a tap reaches.
bool TextLabel::Covers(const Screen* screen, int32_t px, int32_t py) const {
    return InsideWithMargin(screen, px, py);
}
