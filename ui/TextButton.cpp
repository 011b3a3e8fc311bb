// Text buttons: layout around the anchor and three-slice drawing.
#include "ui/TextButton.h"

#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/Font.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"
#include "ui/LabelLayout.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"
#include "ui/UiContext.h"

// Draws a button from shared art with a text over it. The constructor fetches the text and fixes
// its colour and position, so Draw only places the slices and picks one of three looks from the
// state the manager keeps. Art and text use different origins: the art follows the screen's
// origin, the text stays at its stored surface position. Taps and hover go through the base
// class's margin tests.
TextButton::TextButton(UiContext* game, int32_t id, int32_t red, int32_t green, int32_t blue, int32_t textId, int32_t x,
                       int32_t y, int32_t width)
    : Widget(id, x - (width >> 1), y, width, kHeight), game(game), anchorX(x), anchorY(y) {
    font = game ? game->FontAt(0) : nullptr;
    text = game ? game->Text(textId) : "<MISSING>";
    colour = game && game->BackSurface() ? game->BackSurface()->PackColour(red, green, blue) : 0;
    length = LabelLength(text);
    int32_t w = font ? TextWidth(*font, text) : 0;
    textX = anchorX + ((-w) >> 1);
    textY = anchorY + 3;
}

void DrawButtonArt(const Bitmap& art, int32_t a, int32_t b, int32_t width) {
    const int32_t cap = TextButton::kCapWidth;
    const int32_t tile = TextButton::kTileWidth;
    const int32_t h = TextButton::kHeight;
    Blit(art, a, b, 0, 0, cap, h);
    Blit(art, a + width - cap, b, art.displayWidth - cap, 0, cap, h);
    // At width 120 the caps fill 0 to 7 and 112 to 119. The middle gets a full 55 at offset 8,
    // then 49 at offset 63, and offset 118 ends the loop.
    for (int32_t offset = cap; offset <= width - cap; offset += tile) {
        int32_t piece = width - cap - offset < tile ? width - cap - offset : tile;
        // The piece is 0 when the tiles end exactly at the right cap, as at width 71, where offset
        // 63 equals 71 - 8.
        if (piece > 0) Blit(art, a + offset, b, cap, 0, piece, h);
    }
}

void TextButton::Draw(Screen* screen) {
    Bitmap* art = screen->manager ? screen->manager->ButtonArt() : nullptr;
    int32_t a = screen->originX + x;
    int32_t b = screen->originY + y;
    if (art) DrawButtonArt(*art, a, b, width);
    Surface* surface = game ? game->BackSurface() : nullptr;
    // Without a surface the look is plain, so the branches below that dereference surface are not
    // entered.
    Look look = surface ? CurrentLook(screen) : kLookPlain;
    if (look == kLookPressed) {
        // Pushed in: the face inside the dark rim at half brightness, the
        // text a pixel down and right.
        DarkenRect(*surface, a + 1, b + 1, width - 2, kHeight - 2);
        // Drawn after the darkening, so the text keeps its full colour.
        if (font) DrawTextTinted(*font, text, textX + 1, textY + 1, colour);
        return;
    }
    if (look == kLookLit) {
        // Lit: a bright line just inside the dark rim.
        OutlineRect(*surface, a + 1, b + 1, width - 2, kHeight - 2, surface->PackColour(255, 255, 255));
    }
    // The text ignores the screen's origin, as designed.
    if (font) DrawTextTinted(*font, text, textX, textY, colour);
}

bool TextButton::StylusDown(Screen* screen, int32_t px, int32_t py) { return HitWithMargin(screen, px, py); }

// Must use the same margin as StylusDown, or the button lit under the mouse would differ from the
// one a tap reaches.
bool TextButton::Covers(const Screen* screen, int32_t px, int32_t py) const {
    return InsideWithMargin(screen, px, py);
}
