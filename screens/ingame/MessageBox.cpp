// The message box: page layout by the width of the font's glyphs, drawing
// without a background.
#include "screens/ingame/MessageBox.h"

#include "graphics/Font.h"

MessageBox::MessageBox(UiContext* game, Font* font, const char* text, int32_t x, int32_t y, int32_t width,
                       int32_t height)
    : Screen(game), width(width), height(height), text(text), font(font) {
    originX = x;
    originY = y;
    LayOutPage();
}

MessageBox::~MessageBox() {
    ClearWidgets();
}

void MessageBox::NextPage() {
    // A page without lines has nowhere to go on from.
    if (atEnd || lineCount == 0) return;
    text = lineStart[lineCount - 1] + lineLength[lineCount - 1] + 1;
    LayOutPage();
}

void MessageBox::LayOutPage() {
    lineCount = 0;
    atEnd = 0;
    if (!font || !text) {
        atEnd = 1;
        return;
    }
    int32_t maxLines = height / (font->cellHeight + 2);
    // The line tables hold 20 entries; a taller box shows 20 lines a page.
    if (maxLines > kMaxLines) maxLines = kMaxLines;
    const char* p = text;
    while (lineCount < maxLines) {
        int32_t cut = 20;
        bool finished = false;
        for (int32_t i = 0; TextWidthPrefix(*font, p, i) < width; i++) {
            char c = p[i];
            if (c == '\n') {
                cut = i;
                break;
            }
            if (c == '\0') {
                atEnd = 1;
                finished = true;
                cut = i;
                break;
            }
            if (c == ' ') cut = i;
        }
        if (!finished) {
            // A 20-character cut of a word that the width stopped early may
            // reach the end of the text: the line ends there instead of the
            // next one starting past it.
            for (int32_t j = 0; j <= cut; j++) {
                if (p[j] == '\0') {
                    cut = j;
                    atEnd = 1;
                    finished = true;
                    break;
                }
            }
        }
        lineStart[lineCount] = p;
        lineLength[lineCount] = cut;
        lineCount++;
        // After a 20-character cut the next line skips one character, as designed.
        p += cut + 1;
        if (finished) break;
    }
}

void MessageBox::DrawContent() {
    if (!font) return;
    for (int32_t k = 0; k < lineCount; k++) {
        DrawTextCount(*font, lineStart[k], originX + 2, originY + 2 + k * (font->cellHeight + 2), lineLength[k]);
    }
}
