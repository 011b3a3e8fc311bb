// Bitmap fonts: loading and measuring a glyph strip, outlining, text drawing.
#include "graphics/Font.h"

#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/TextBoxes.h"

namespace {

const int32_t kBlankWidth = 6;   // codes up to 32 (the space and controls)
const uint8_t kNoBlack = 255;    // outline index when the palette has no black

// Width of cell g: from its left edge to its last column holding any pixel,
// so leading empty columns count, as designed. 0 for an empty cell.
uint8_t MeasureCell(const Bitmap& strip, int32_t g, int32_t cellWidth, int32_t cellHeight) {
    int32_t left = g * cellWidth;
    int32_t width = 0;
    for (int32_t x = left; x < left + cellWidth; x++) {
        for (int32_t y = 0; y < cellHeight; y++) {
            if (strip.GetPixel(x, y) != 0) {
                width = x - left + 1;
                break;
            }
        }
    }
    return (uint8_t)(width > 255 ? 255 : width);
}

enum class Ink { kPlain, kTinted };

// The drawn run's cells to the recorder: from x to the last character's right edge.
void RecordRun(const Font& font, const char* text, int32_t x, int32_t y, int32_t count) {
    int32_t n = 0, advance = 0;
    for (; text[n] && (count < 0 || n < count); n++) advance += font.glyphWidth[(uint8_t)text[n]] + font.spacing;
    if (n > 0) gTextBoxRecorder->Text(x, y, advance - font.spacing, font.cellHeight, text, n);
}

// Draws up to count characters (count < 0: the whole text).
void DrawRun(const Font& font, const char* text, int32_t x, int32_t y, int32_t count, Ink ink, uint16_t colour) {
    if (!text) return;
    if (gTextBoxRecorder) RecordRun(font, text, x, y, count);
    for (int32_t i = 0; text[i] && (count < 0 || i < count); i++) {
        uint8_t c = (uint8_t)text[i];
        int32_t width = font.glyphWidth[c];
        if (c > 32 && font.strip) {
            int32_t sourceX = font.GlyphOf(c) * font.cellWidth;
            if (ink == Ink::kTinted) {
                BlitTinted(*font.strip, x, y, sourceX, 0, width, font.cellHeight, colour);
            } else {
                Blit(*font.strip, x, y, sourceX, 0, width, font.cellHeight);
            }
        }
        x += width + font.spacing;
    }
}

}  // namespace

Font::~Font() {
    delete strip;
    strip = nullptr;
}

Font* LoadFont(FileContext* owner, Surface* surface, const char* fileName, const char* characterSet,
               int32_t cellWidth, int32_t cellHeight) {
    Font* font = new Font;
    if (!font) return nullptr;
    font->cellWidth = cellWidth;
    font->cellHeight = cellHeight;
    font->spacing = 1;
    font->strip = new Bitmap(surface);
    // A strip that fails to load stays empty: every glyph measures 0.
    if (font->strip) font->strip->LoadFromFile(owner, fileName);

    // First occurrence wins; code 0 never matches (the string ends there).
    for (int32_t c = 1; c < 255; c++) {
        for (int32_t i = 0; characterSet && characterSet[i]; i++) {
            if ((uint8_t)characterSet[i] == c) {
                font->glyphIndex[c] = i;
                break;
            }
        }
    }
    for (int32_t c = 0; c < 256; c++) {
        if (c <= 32) {
            font->glyphWidth[c] = kBlankWidth;
        } else if (font->strip && cellWidth > 0) {
            font->glyphWidth[c] = MeasureCell(*font->strip, font->GlyphOf((uint8_t)c), cellWidth, cellHeight);
        }
    }
    return font;
}

Font* MakeOutlinedFont(const Font& source) {
    Font* font = new Font;
    if (!font) return nullptr;
    int32_t w = source.cellWidth;
    int32_t h = source.cellHeight;
    font->cellWidth = w + 2;
    font->cellHeight = h + 2;
    font->spacing = source.spacing - 2;
    for (int32_t c = 0; c < 255; c++) font->glyphIndex[c] = source.glyphIndex[c];
    for (int32_t c = 0; c < 256; c++) font->glyphWidth[c] = (uint8_t)(source.glyphWidth[c] + 2);

    const Bitmap* from = source.strip;
    font->strip = new Bitmap(from ? from->owner : nullptr);
    Bitmap* to = font->strip;
    // An empty source strip (or cells of no size) leaves the new strip empty.
    if (!from || !to || from->IsEmpty() || w <= 0 || h <= 0) return font;
    int32_t cells = from->width / w;
    if (!to->CreateBlank(from->width + 2 * cells, from->height + 2)) return font;
    to->CopyPalette(*from);

    uint8_t outline = kNoBlack;
    for (int32_t i = 1; i < 256; i++) {
        if (to->palette[i] == 0) {
            outline = (uint8_t)i;
            break;
        }
    }

    // The blank strip is already all 0, so every cell starts clear. The outline
    // goes down first and the glyph over it.
    for (int32_t j = 0; j < cells; j++) {
        int32_t left = j * (w + 2);
        for (int32_t l = 0; l < h; l++) {
            for (int32_t k = 0; k < w; k++) {
                if (from->GetPixel(j * w + k, l) == 0) continue;
                to->SetPixel(left + k, l + 1, outline);
                to->SetPixel(left + k + 2, l + 1, outline);
                to->SetPixel(left + k + 1, l, outline);
                to->SetPixel(left + k + 1, l + 2, outline);
            }
        }
        for (int32_t l = 0; l < h; l++) {
            for (int32_t k = 0; k < w; k++) {
                uint8_t pixel = from->GetPixel(j * w + k, l);
                if (pixel != 0) to->SetPixel(left + k + 1, l + 1, pixel);
            }
        }
    }
    return font;
}

void DrawText(const Font& font, const char* text, int32_t x, int32_t y) {
    DrawRun(font, text, x, y, -1, Ink::kPlain, 0);
}

void DrawTextCount(const Font& font, const char* text, int32_t x, int32_t y, int32_t count) {
    if (count <= 0) return;
    DrawRun(font, text, x, y, count, Ink::kPlain, 0);
}

void DrawTextTinted(const Font& font, const char* text, int32_t x, int32_t y, uint16_t colour) {
    DrawRun(font, text, x, y, -1, Ink::kTinted, colour);
}

void DrawTextCountTinted(const Font& font, const char* text, int32_t x, int32_t y, int32_t count, uint16_t colour) {
    if (count <= 0) return;
    DrawRun(font, text, x, y, count, Ink::kTinted, colour);
}

void DrawTextCentred(const Font& font, const char* text, int32_t x, int32_t y) {
    DrawText(font, text, x - (TextWidth(font, text) >> 1), y);
}

void DrawTextCentredTinted(const Font& font, const char* text, int32_t x, int32_t y, uint16_t colour) {
    DrawTextTinted(font, text, x - (TextWidth(font, text) >> 1), y, colour);
}

int32_t TextWidth(const Font& font, const char* text) {
    int32_t width = 0;
    for (int32_t i = 0; text && text[i]; i++) width += font.glyphWidth[(uint8_t)text[i]] + font.spacing;
    return width;
}

int32_t TextWidthPrefix(const Font& font, const char* text, int32_t count) {
    int32_t width = 0;
    for (int32_t i = 0; text && text[i] && i <= count; i++) width += font.glyphWidth[(uint8_t)text[i]] + font.spacing;
    return width;
}
