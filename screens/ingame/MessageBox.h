// A long text word-wrapped into a rectangle and cut into pages of as many
// lines as fit its height; drawn over a panel its owner provides.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class Font;
class UiContext;

class MessageBox : public Screen {
public:
    static const int32_t kMaxLines = 20;

    // The text is not copied: it must outlive the box.
    MessageBox(UiContext* game, Font* font, const char* text, int32_t x, int32_t y, int32_t width, int32_t height);
    ~MessageBox() override;

    void DrawContent() override;

    bool IsAtEnd() const { return atEnd != 0; }
    // Nothing once the page holds the end of the text.
    void NextPage();

    int32_t width;
    int32_t height;
    const char* text;   // start of the current page
    Font* font;         // not owned
    uint8_t atEnd = 0;
    int32_t lineCount = 0;
    const char* lineStart[kMaxLines] = {};
    int32_t lineLength[kMaxLines] = {};

private:
    void LayOutPage();
};
