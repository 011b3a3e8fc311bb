// Label layout shared by the text and number labels.
#include "ui/LabelLayout.h"

#include "graphics/Font.h"
#include "ui/Widget.h"

// Measures a label's text and derives its top-left corner from the anchor, so a label can be laid
// out again whenever its text changes. Right-aligned at 100, a text 41 wide starts at 59; centred,
// at 80.
void LayOutLabel(Widget& label, const Font* font, const char* text, int32_t alignment, int32_t anchorX,
                 int32_t anchorY) {
    int32_t w = font ? TextWidth(*font, text) : 0;
    int32_t h = font ? font->cellHeight : 0;
    label.width = w;
    label.height = h;
    switch (alignment) {
        case 1: label.x = anchorX; label.y = anchorY; break;
        case 2: label.x = anchorX - w; label.y = anchorY; break;
        case 3: label.x = anchorX - (w >> 1); label.y = anchorY; break;
        case 4: label.x = anchorX - (w >> 1); label.y = anchorY - (h >> 1); break;
        default: break;
    }
}

// A null text counts as 0.
int32_t LabelLength(const char* text) {
    int32_t length = 0;
    if (text)
        while (length < 255 && text[length] != 0) length++;
    return length;
}
