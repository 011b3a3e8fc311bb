// Bitmap fonts: a strip of fixed-size glyph cells with proportional widths
// measured at load time, the outlined forms made from them, and text drawing.
#pragma once
#include <cstdint>

#include "base/Heap.h"

class Bitmap;
class FileContext;
class Surface;

class Font : public HeapObject {
public:
    ~Font();   // frees the strip

    // The cell a character code draws; code 255 lies past the table and, like
    // any character outside the set, draws the first cell.
    int32_t GlyphOf(uint8_t c) const { return c < 255 ? glyphIndex[c] : 0; }

    int32_t glyphIndex[255] = {};   // cell per code 0..254; 0 when not in the set
    uint8_t glyphWidth[256] = {};   // drawn width per code; entry 255 as for cell 0
    Bitmap* strip = nullptr;        // owned
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;         // rows drawn per glyph
    int32_t spacing = 0;            // added after every character: 1 loaded, -1 outlined
};

// Loads the strip (a TGA name; the BTM cache beside it is tried first) for
// surface and measures every glyph. A strip that does not load leaves an empty
// font: glyphs measure 0 and draw nothing. Null only when memory runs out.
Font* LoadFont(FileContext* owner, Surface* surface, const char* fileName, const char* characterSet,
               int32_t cellWidth, int32_t cellHeight);
// A new font whose glyphs sit one pixel right and down in cells two pixels
// larger, ringed by a one-pixel outline in the palette's first black entry.
// Advances stay those of the source font.
Font* MakeOutlinedFont(const Font& source);

// (x, y) is the first cell's top-left corner. Characters up to 32 draw nothing
// but still advance. Null texts draw nothing and measure 0. Every drawing is
// reported to an installed text box recorder (graphics/TextBoxes.h).
void DrawText(const Font& font, const char* text, int32_t x, int32_t y);
// At most count characters.
void DrawTextCount(const Font& font, const char* text, int32_t x, int32_t y, int32_t count);
void DrawTextTinted(const Font& font, const char* text, int32_t x, int32_t y, uint16_t colour);
// At most count characters, tinted.
void DrawTextCountTinted(const Font& font, const char* text, int32_t x, int32_t y, int32_t count, uint16_t colour);
// Centred on x: drawn from x - (TextWidth >> 1).
void DrawTextCentred(const Font& font, const char* text, int32_t x, int32_t y);
void DrawTextCentredTinted(const Font& font, const char* text, int32_t x, int32_t y, uint16_t colour);
// Sum of (glyph width + spacing) over the text, trailing spacing included.
int32_t TextWidth(const Font& font, const char* text);
// The same over the first count + 1 characters (fewer when the text ends).
int32_t TextWidthPrefix(const Font& font, const char* text, int32_t count);
