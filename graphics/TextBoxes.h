// Where text lands on the surface, for tests that check that no label hides
// another: while a recorder is installed, every text drawn, every darkened
// rectangle and every box a screen names itself is reported to it in drawing
// order. With none installed each hook costs one pointer test.
#pragma once
#include <cstdint>

class TextBoxRecorder {
public:
    // The cells of the characters drawn: from x, (the advances of count
    // characters less the last spacing) wide, the font's cell height high;
    // text is not terminated at count.
    virtual void Text(int32_t x, int32_t y, int32_t width, int32_t height, const char* text, int32_t count) = 0;
    // A darkened rectangle: a panel (darkened to a quarter) or a label's
    // backing (to half). Whatever was drawn under it before is backed.
    virtual void Cover(int32_t x, int32_t y, int32_t width, int32_t height, bool panel) = 0;
    // A control or display that text must keep clear of (the material box).
    virtual void Box(int32_t x, int32_t y, int32_t width, int32_t height, const char* name) = 0;

protected:
    ~TextBoxRecorder() = default;
};

// nullptr (the default) records nothing.
void SetTextBoxRecorder(TextBoxRecorder* recorder);
TextBoxRecorder* InstalledTextBoxRecorder();

extern TextBoxRecorder* gTextBoxRecorder;

inline void RecordCover(int32_t x, int32_t y, int32_t width, int32_t height, bool panel) {
    if (gTextBoxRecorder) gTextBoxRecorder->Cover(x, y, width, height, panel);
}
inline void RecordBox(int32_t x, int32_t y, int32_t width, int32_t height, const char* name) {
    if (gTextBoxRecorder) gTextBoxRecorder->Box(x, y, width, height, name);
}
