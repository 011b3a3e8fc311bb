// The hint: a short localised text in a darkened box, shown beside a button
// (one second) or as a first-time hint (longer, once a session) and drawn
// over everything until it expires.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"

class Font;
class UiContext;
class Widget;

class HintLabel : public HeapObject {
public:
    static const uint32_t kShowTime = 1000;        // milliseconds
    static const int32_t kFirstTimeCapacity = 8;   // first-time hints remembered

    explicit HintLabel(UiContext* game) : game(game) {}

    // Shows the text of textId for durationMs (1000 ms unless given) with
    // its top-left corner at point, moved left when it would pass the
    // surface's right edge.
    void Show(int32_t textId, Point point, uint32_t durationMs = kShowTime);
    // Just under the widget's rectangle (its stored coordinates).
    void ShowBelow(int32_t textId, const Widget* widget);
    // Shows it as Show does, the first time it is asked for this text in
    // the label's life (the game session); false, showing nothing, after.
    bool ShowFirstTime(int32_t textId, Point point, uint32_t durationMs);
    // Ends a first-time hint still showing (a panel opened over what it
    // points at); any other hint stays.
    void EndFirstTime();
    // The box a shown hint takes: its frame, width + 2 by the font's cell
    // height + 1 (the darkened inside reaches one row below the frame).
    int32_t BoxWidth() const { return width + 2; }
    int32_t BoxHeight() const;
    // Moves the hint out of the rectangle (right and bottom excluded) when
    // its box meets it: to the rectangle's left when there is room, else
    // below it.
    void MoveClearOf(int32_t left, int32_t top, int32_t rectWidth, int32_t rectHeight);
    // Nothing once expired or while the small outlined font is missing.
    void Draw();

    UiContext* game;
    Font* font = nullptr;   // the Game's small outlined font, not owned
    int32_t x = 0, y = 0;
    int32_t width = 0;
    const char* text = nullptr;   // owned by the text table
    uint32_t expiry = 0;
    int32_t firstTimeShown[kFirstTimeCapacity] = {};   // text ids, in the order shown
    int32_t firstTimeCount = 0;
    uint8_t firstTime = 0;   // the hint shown now is a first-time hint
};
