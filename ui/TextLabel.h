// A line of text in one colour, placed by its alignment around an anchor;
// taps within 2 pixels of it are sent whatever its id.
#pragma once
#include <cstdint>

#include "ui/Widget.h"

class Font;
class UiContext;

class TextLabel : public Widget {
public:
    // The localised text of textId; Refresh fetches it again.
    TextLabel(UiContext* game, int32_t id, Font* font, int32_t red, int32_t green, int32_t blue, int32_t textId,
              int32_t x, int32_t y, int32_t alignment);
    // A text the caller keeps alive for the label's life; text id 0.
    TextLabel(UiContext* game, int32_t id, Font* font, int32_t red, int32_t green, int32_t blue, const char* text,
              int32_t x, int32_t y, int32_t alignment);

    void Refresh(Screen* screen) override;
    void Draw(Screen* screen) override;
    bool StylusDown(Screen* screen, int32_t px, int32_t py) override;
    bool Covers(const Screen* screen, int32_t px, int32_t py) const override;

    // Stores the text (not copied) and lays the label out anew.
    void SetText(const char* newText);

    Font* font = nullptr;         // not owned
    const char* text = nullptr;   // not owned
    int32_t textId = 0;
    uint16_t colour = 0;
    int32_t length = 0;
    int32_t alignment = 0;
    int32_t anchorX = 0, anchorY = 0;
};
