// Word wrapping by the width of a font's glyphs, with an ellipsis for what does not fit.
#include "screens/ingame/WrappedLines.h"

#include "files/Text.h"
#include "graphics/Font.h"

namespace {
const char* SkipSpaces(const char* p) {
    while (*p == ' ') p++;
    return p;
}

// A line may break at a space, but not at one after a digit: a number
// stays with its unit ("2.1 s", "37 m").
bool BreaksAt(const char* p, int32_t i) { return p[i] == ' ' && !(i > 0 && p[i - 1] >= '0' && p[i - 1] <= '9'); }

void DropTrailingSpaces(char* line) {
    int32_t n = TextLength(line);
    while (n > 0 && line[n - 1] == ' ') line[--n] = 0;
}
}  // namespace

int32_t WrapIntoLines(const Font& font, const char* text, int32_t width, char (*lines)[kWrappedLineBytes],
                      int32_t maxLines) {
    if (!text || !lines || maxLines <= 0) return 0;
    const char* p = SkipSpaces(text);
    int32_t used = 0;
    while (*p && used < maxLines) {
        // The longest start of the rest that fits, and its last space to break at.
        int32_t n = 0, lastSpace = -1;
        while (p[n] && n < kWrappedLineBytes - 1 && TextWidthPrefix(font, p, n) <= width) {
            if (BreaksAt(p, n)) lastSpace = n;
            n++;
        }
        int32_t take = n;
        if (p[n] && BreaksAt(p, n)) {
            take = n;   // the width ends just at a space
        } else if (p[n] && lastSpace > 0) {
            take = lastSpace;
        } else if (take == 0) {
            take = 1;   // not even one character fits: it goes alone
        }
        char* line = lines[used++];
        for (int32_t i = 0; i < take; i++) line[i] = p[i];
        line[take] = 0;
        DropTrailingSpaces(line);
        p = SkipSpaces(p + take);
    }
    if (*p && used > 0) {
        char* last = lines[used - 1];
        int32_t n = TextLength(last);
        for (;;) {
            DropTrailingSpaces(last);
            n = TextLength(last);
            if (n + 3 >= kWrappedLineBytes) {
                last[--n] = 0;
                continue;
            }
            AppendText(last, "...");
            if (n == 0 || TextWidth(font, last) <= width) break;
            last[n - 1] = 0;
        }
    }
    return used;
}
