// A 22-pixel-high button drawn in three slices from the shared button art,
// with a localised text centred on it; taps within 2 pixels are sent.
#pragma once
#include <cstdint>

#include "ui/Widget.h"

class Bitmap;
class Font;
class UiContext;

class TextButton : public Widget {
public:
    static const int32_t kHeight = 22;
    static const int32_t kCapWidth = 8;
    static const int32_t kTileWidth = 55;

    // Centred horizontally on (x, y), y being its top; the game's large font.
    TextButton(UiContext* game, int32_t id, int32_t red, int32_t green, int32_t blue, int32_t textId, int32_t x, int32_t y,
               int32_t width);

    void Draw(Screen* screen) override;
    bool StylusDown(Screen* screen, int32_t px, int32_t py) override;
    bool Covers(const Screen* screen, int32_t px, int32_t py) const override;

    UiContext* game = nullptr;
    Font* font = nullptr;         // not owned
    const char* text = nullptr;   // not owned
    int32_t textId = 0;           // always 0: the text is fetched once, as designed
    uint16_t colour = 0;
    int32_t length = 0;
    int32_t alignment = 3;
    int32_t textX = 0, textY = 0;   // on the back surface, without the screen's origin
    int32_t anchorX = 0, anchorY = 0;
};

// The three slices of the button art for a button of width W at (a, b): the
// left cap, the right cap from the art's last 8 columns, then the middle tile
// repeated while it fits.
void DrawButtonArt(const Bitmap& art, int32_t a, int32_t b, int32_t width);
