// The list box: thumb size and position, arrows and thumb dragging under the
// manager's capture, rows drawn and chosen through the source.
#include "ui/ListBox.h"

#include "graphics/Bitmap.h"
#include "graphics/Surface.h"
#include "ui/ColourBox.h"
#include "ui/ImageWidget.h"
#include "ui/ListSource.h"
#include "ui/Panel.h"
#include "ui/ScreenManager.h"
#include "ui/UiContext.h"

// Shows a window of rows from a ListSource beside a scroll bar built from ordinary widgets.
// Presses arrive in OnCommand by widget id, which scrolls, starts a drag or passes the chosen row
// to the source. The capture taken there and dragMode decide what StylusMove does next. All these
// paths change first and then run Layout, which derives the thumb from first and count, while Draw
// reads first to pick the rows.
ListBox::ListBox(UiContext* game, ListSource* source, int32_t x, int32_t y, int32_t width, int32_t height)
    : Screen(game), source(source), width(width), height(height) {
    game->Log("ListBox::ListBox");
    originX = x;
    originY = y;
    first = 0;
    upArt = new Bitmap(game->BackSurface());
    downArt = new Bitmap(game->BackSurface());
    // Loaded before the arrow widgets are made, because the ImageWidget constructor copies the
    // bitmap's size.
    if (upArt) upArt->LoadFromFile(game, "FrontEnd\\Buttons\\Up.tga");
    if (downArt) downArt->LoadFromFile(game, "FrontEnd\\Buttons\\Down.tga");
    panel = AddWidget(new Panel(4, 0, 0, width, height, true));
    track = AddWidget(new ColourBox(0, 0, 0, 0, 0, 0));
    thumb = AddWidget(new ColourBox(3, 0, 0, 0, 0, 0));
    upButton = AddWidget(new ImageWidget(1, upArt, 0, 0, 0, true));
    downButton = AddWidget(new ImageWidget(2, downArt, 0, 0, 0, true));
    rowHeight = 16;
    colour = game->BackSurface()->PackColour(255, 255, 255);
    Layout();
    game->Log("ListBox::ListBox ends");
}

ListBox::~ListBox() {
    // The widgets go before the art, since the arrows hold pointers to bitmaps they do not own.
    ClearWidgets();
    delete upArt;
    delete downArt;
}

void ListBox::SetCount(int32_t n) {
    count = n;
    Layout();
}

int32_t ListBox::Visible() const {
    // Measured on the full box height, not the list area: a height of 100 with rows of 16 gives 6.
    return rowHeight > 0 ? height / rowHeight : 0;
}

int32_t ListBox::ArrowRows() const {
    // The distance from the first row to the last one shown. Height 100 gives a list area of 96,
    // and 81 / 16 is 5, so the rows run from first to first + 5.
    return rowHeight > 0 ? (listHeight - rowHeight + 1) / rowHeight : 0;
}

// Everything is computed afresh from the box size, colour, count and first, so repeated runs do
// not add up. The track is placed before the thumb, which takes its position from it.
void ListBox::Layout() {
    listX = 2;
    listY = 2;
    listWidth = width - 4;
    listHeight = height - 4;
    if (panel) {
        panel->x = 0;
        panel->y = 0;
        panel->width = width;
        panel->height = height;
    }
    if (track) {
        track->x = width - 13;
        track->y = 13;
        track->width = 12;
        track->height = height - 26;
        int32_t red, green, blue;
        game->BackSurface()->UnpackColour(colour, &red, &green, &blue);
        static_cast<ColourBox*>(track)->colour = game->BackSurface()->PackColour(red >> 2, green >> 2, blue >> 2);
    }
    if (upButton) {
        upButton->x = width - 13;
        upButton->y = 1;
        static_cast<ImageWidget*>(upButton)->colourMask = colour;
    }
    if (downButton) {
        downButton->x = width - 13;
        downButton->y = height - 13;
        static_cast<ImageWidget*>(downButton)->colourMask = colour;
    }
    if (thumb && track) {
        thumb->x = track->x + 1;
        thumb->y = track->y + 1;
        thumb->width = 10;
        thumb->height = track->height - 2;
        static_cast<ColourBox*>(thumb)->colour = colour;
        int32_t visible = Visible();
        if (visible < count) {
            // Here s is the thumb's free travel; taking 5 off the height leaves the thumb at least
            // that tall. With height 100, rows of 16 and count 20, the thumb shrinks from 72 by 67
            // * 14 / 20 = 46 to 26. At first 14 it moves down the whole 46.
            int32_t s = ((thumb->height - 5) * (count - visible)) / count;
            thumb->y += (first * s) / (count - visible);
            thumb->height -= s;
        }
    }
}

void ListBox::Draw() {
    game->Log("ListBox::Draw");
    Screen::Draw();
    // Rows that would not fit whole are left out: with a list area of 96 and rows of 16, r ends at
    // 5.
    for (int32_t r = 0; rowHeight > 0 && r * rowHeight <= listHeight - rowHeight; r++) {
        int32_t index = first + r;
        if (index >= count) break;
        if (source) source->DrawItem(index, originX + listX, originY + listY + r * rowHeight);
    }
    game->Log("ListBox::Draw ends");
}

void ListBox::ScrollUp() {
    if (first > 0) first--;
}

// Stops once the last row is the last fully shown one; a thumb drag may go one
// row further for some heights, as designed.
void ListBox::ScrollDown() {
    // With 20 rows and ArrowRows at 5, first stops at 14, where the last index shown is 19.
    if (first + ArrowRows() < count - 1) first++;
}

void ListBox::OnCommand(int32_t id, Widget*, int32_t x, int32_t y) {
    switch (id) {
    case 1:
        // Scrolls at once on the press; StylusMove then repeats it for every move it gets in this
        // mode.
        ScrollUp();
        manager->SetCapture(this);
        dragMode = kScrollUp;
        break;
    case 2:
        ScrollDown();
        manager->SetCapture(this);
        dragMode = kScrollDown;
        break;
    case 3:
        dragMode = kDragThumb;
        manager->SetCapture(this);
        grabX = x;
        grabY = y;
        break;
    case 4:
        // The panel's frame outside the list area chooses nothing.
        if (rowHeight > 0 && x >= listX && x <= listX + listWidth && y >= listY && y <= listY + listHeight) {
            // With rows of 16, a tap at y 40 gives (40 - 2) / 16 = 2, the third row shown.
            if (source) source->ItemChosen(first + (y - listY) / rowHeight);
        }
        break;
    default:
        // The track does not page the list.
        break;
    }
    Layout();
}

bool ListBox::Wheel(int32_t steps) {
    if (Visible() >= count) return false;
    // Past either end a notch changes nothing, so the turn stops there.
    for (int32_t notch = 0, was = -1; notch < steps && was != first; notch++) {
        was = first;
        ScrollUp();
    }
    for (int32_t notch = 0, was = -1; notch > steps && was != first; notch--) {
        was = first;
        ScrollDown();
    }
    Layout();
    return true;
}

void ListBox::StylusMove(int32_t, int32_t y) {
    switch (dragMode) {
    case kScrollUp:
        ScrollUp();
        break;
    case kScrollDown:
        ScrollDown();
        break;
    case kDragThumb: {
        if (!track || !thumb) break;
        int32_t visible = Visible();
        // Where the thumb's top would be within the box if the grabbed point stayed under the
        // stylus.
        int32_t newTop = (y - originY) - grabY;
        // The thumb is at least 2 shorter than the track unless the box is
        // too small for a thumb at all; then there is nothing to drag.
        int32_t travel = track->height - thumb->height;
        // With 20 rows, 6 visible and a travel of 48, a newTop of 37 gives 24 * 14 / 48 = 7.
        if (travel > 0) first = ((newTop - track->y) * (count - visible)) / travel;
        if (first > count - visible) first = count - visible;
        // Must follow the upper limit: when all rows fit, count - visible may be negative, and
        // this brings first back to 0.
        if (first < 0) first = 0;
        break;
    }
    default:
        break;
    }
    Layout();
}
