// The screen base: drawing and stylus order over widgets and children,
// closing, and ownership of what it holds.
#include "ui/Screen.h"

#include "graphics/Bitmap.h"
#include "graphics/Surface.h"
#include "platform/Keys.h"
#include "ui/ImageWidget.h"
#include "ui/ScreenManager.h"
#include "ui/UiContext.h"
#include "ui/Widget.h"

// Runs a screen as a node in a tree. Drawing goes from the bottom up, so children cover widgets,
// while taps and hover go from the top down until something takes them. A tap taken by a widget
// comes back through OnCommand, which may delete the screen, so a walk that gets true must return
// without touching a member. Parent and child point at each other through children and container,
// and both links are undone on destruction. Capture, press and hover state live in the manager,
// which must be told when a screen goes.
Screen::Screen(UiContext* game) : game(game), manager(game ? game->Screens() : nullptr) {}

Screen::~Screen() {
    // Without this the list would keep a dangling pointer and delete the screen a second time.
    // When ScreenList::Clear or Close does the deleting, container is already null and this is
    // skipped.
    if (container) container->Remove(this);
    // A screen deleted while it holds the capture must not receive the
    // moves that follow.
    if (manager && manager->capture == this) manager->capture = nullptr;
    // Nor may a screen made later at the same address look pressed or lit.
    if (manager) manager->ForgetScreen(this);
    // Clearing by hand puts widgets before children; the member destructors alone would run in
    // reverse order of declaration, children first.
    widgets.Clear();
    children.Clear();
}

void Screen::Refresh() {
    for (int32_t i = 0; i < widgets.count; i++) widgets.items[i]->Refresh(this);
    for (int32_t i = 0; i < children.count; i++) children.items[i]->Refresh();
}

void Screen::Draw() {
    for (int32_t i = 0; i < widgets.count; i++) widgets.items[i]->Draw(this);
    DrawContent();
    for (int32_t i = 0; i < children.count; i++) children.items[i]->Draw();
}

void Screen::DrawContent() {}

bool Screen::StylusDown(int32_t x, int32_t y) {
    // Once something takes the tap, return at once: its command may have
    // deleted this screen.
    for (int32_t i = children.count - 1; i >= 0; i--) {
        // A child that answered false may still have closed others. If slot 3 was asked and count
        // fell to 1, slot 2 is past the end and the walk stops.
        if (i >= children.count) break;
        if (children.items[i]->StylusDown(x, y)) return true;
    }
    for (int32_t i = widgets.count - 1; i >= 0; i--) {
        if (i >= widgets.count) break;
        if (widgets.items[i]->StylusDown(this, x, y)) return true;
    }
    return false;
}

bool Screen::KeyDown(int32_t key) {
    for (int32_t i = children.count - 1; i >= 0; i--) {
        if (i >= children.count) break;
        if (children.items[i]->KeyDown(key)) return true;
    }
    // Reached only when no child took the key, so a child whose OnBackKey returns true keeps
    // Escape from its parent.
    return key == kKeyEscape && OnBackKey();
}

bool Screen::Wheel(int32_t steps) {
    for (int32_t i = children.count - 1; i >= 0; i--) {
        if (i >= children.count) break;
        if (children.items[i]->Wheel(steps)) return true;
    }
    return false;
}

bool Screen::Hover(int32_t x, int32_t y) {
    for (int32_t i = children.count - 1; i >= 0; i--) {
        if (children.items[i]->Hover(x, y)) return true;
    }
    for (int32_t i = widgets.count - 1; i >= 0; i--) {
        Widget* widget = widgets.items[i];
        // Covers only tests the point, so no command runs and the lists cannot shrink here; that
        // is why this walk has no count checks.
        if (!widget->Covers(this, x, y)) continue;
        if (manager) manager->NoteLit(this, widget);
        return true;
    }
    return false;
}

bool Screen::PressWidget(int32_t id) {
    for (int32_t i = widgets.count - 1; i >= 0; i--) {
        Widget* widget = widgets.items[i];
        // A disabled widget is passed over, so an enabled one lower down with the same id can
        // still be found.
        if (widget->id != id || !widget->enabled) continue;
        // The point is relative to the widget: one 101 wide and 22 high sends (50, 11). Nothing is
        // read from the widget or screen afterwards.
        OnCommand(id, widget, widget->width >> 1, widget->height >> 1);
        return true;
    }
    return false;
}

void Screen::StylusUp() {
    for (int32_t i = children.count - 1; i >= 0; i--) {
        if (i >= children.count) break;
        children.items[i]->StylusUp();
    }
}

void Screen::OnCommand(int32_t, Widget*, int32_t, int32_t) {}

void Screen::StylusMove(int32_t, int32_t) {}

void Screen::HasFadedOut() {}

void Screen::Update() {
    for (int32_t i = children.count - 1; i >= 0; i--) {
        if (i >= children.count) break;
        children.items[i]->Update();
    }
}

void Screen::FadeOut() {
    if (manager) {
        manager->FadeOut(this);
    } else {
        HasFadedOut();   // no manager to ask: the answer is the same
    }
}

void Screen::Close() {
    // Must come before the delete, while the list can still be reached; Remove also nulls
    // container, so the destructor does not repeat it.
    if (container) container->Remove(this);
    delete this;
}

Widget* Screen::AddWidget(Widget* widget) {
    if (!widgets.Add(widget)) {
        // The screen owns it either way; one it cannot hold it deletes.
        delete widget;
        return nullptr;
    }
    return widget;
}

void Screen::ClearWidgets() { widgets.Clear(); }

void Screen::AddChild(Screen* screen) {
    if (!children.Add(screen)) delete screen;
}

Bitmap* Screen::LoadMenuBackground() {
    Bitmap* bitmap = new Bitmap(game ? game->BackSurface() : nullptr);
    if (bitmap) bitmap->LoadFromFile(game, "FrontEnd\\MenuBackground.tga");
    return bitmap;
}

Widget* Screen::AddCentredImage(Bitmap* bitmap) {
    Surface* surface = game ? game->BackSurface() : nullptr;
    int32_t surfaceWidth = surface ? surface->width : 0;
    int32_t surfaceHeight = surface ? surface->height : 0;
    int32_t w = bitmap ? bitmap->width : 0;
    int32_t h = bitmap ? bitmap->height : 0;
    // Each half is rounded down before subtracting: surface 800 and bitmap 641 give 400 - 320 =
    // 80. A null bitmap counts as 0 by 0.
    return AddWidget(
        new ImageWidget(0, bitmap, (surfaceWidth >> 1) - (w >> 1), (surfaceHeight >> 1) - (h >> 1), 0, true));
}

Widget* Screen::AddMenuBackground(Bitmap** bitmap) {
    *bitmap = LoadMenuBackground();
    // The bitmap is already stored for the caller, who can therefore delete it even if the widget
    // is refused and nullptr comes back.
    return AddCentredImage(*bitmap);
}
