// The one-second hint: a short localised text in a darkened box, shown
// beside a button and drawn over everything until it expires.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"

class Font;
class UiContext;
class Widget;

class HintLabel : public HeapObject {
public:
    explicit HintLabel(UiContext* game) : game(game) {}

    // Shows the text of textId for 1000 ms with its top-left corner at
    // point, moved left when it would pass the surface's right edge.
    void Show(int32_t textId, Point point);
    // Just under the widget's rectangle (its stored coordinates).
    void ShowBelow(int32_t textId, const Widget* widget);
    // Nothing once expired or while the small outlined font is missing.
    void Draw();

    UiContext* game;
    Font* font = nullptr;   // the Game's small outlined font, not owned
    int32_t x = 0, y = 0;
    int32_t width = 0;
    const char* text = nullptr;   // owned by the text table
    uint32_t expiry = 0;
};
