// A scrolling list of rows with a scroll bar, shown as a child screen of its
// owner; the rows are drawn and chosen through a ListSource.
#pragma once
#include <cstdint>

#include "ui/Screen.h"

class Bitmap;
class UiContext;
class ListSource;
class Widget;

class ListBox : public Screen {
public:
    // The origin is the box's top-left corner on the back surface.
    ListBox(UiContext* game, ListSource* source, int32_t x, int32_t y, int32_t width, int32_t height);
    ~ListBox() override;

    void Draw() override;
    void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y) override;
    void StylusMove(int32_t x, int32_t y) override;
    // Each notch scrolls a row as the arrows do, and stops where they stop;
    // false (not taken) when every row fits.
    bool Wheel(int32_t steps) override;

    // The owner sets rowHeight first.
    void SetCount(int32_t n);
    // Places the widgets and sizes the thumb; run after every change of
    // first, count or size.
    void Layout();

    enum DragMode : int32_t { kScrollUp = 0, kScrollDown = 1, kDragThumb = 2 };

    uint16_t colour = 0;            // white: the thumb and the arrows' mask
    ListSource* source = nullptr;   // not owned
    int32_t count = 0;
    int32_t first = 0;
    int32_t rowHeight = 16;
    int32_t width = 0, height = 0;
    int32_t listX = 0, listY = 0, listWidth = 0, listHeight = 0;
    // Owned through the widget list.
    Widget* panel = nullptr;
    Widget* track = nullptr;
    Widget* thumb = nullptr;
    Widget* upButton = nullptr;
    Widget* downButton = nullptr;
    Bitmap* upArt = nullptr;     // owned
    Bitmap* downArt = nullptr;   // owned
    int32_t dragMode = kScrollUp;
    int32_t grabX = 0, grabY = 0;   // relative to the thumb's top-left corner

private:
    // Rows wholly inside the box height, and the rows the down arrow counts
    // as shown.
    int32_t Visible() const;
    int32_t ArrowRows() const;
    void ScrollUp();
    void ScrollDown();
};
