// The base of every menu, dialog and in-game display: owned widgets and child
// screens, an origin on the back surface, and the frame, stylus and command
// operations in their fixed slot order.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "ui/ScreenList.h"
#include "ui/WidgetList.h"

class Bitmap;
class UiContext;
class ScreenManager;
class Widget;

class Screen : public HeapObject {
public:
    explicit Screen(UiContext* game);
    // Leaves its container, then deletes its widgets and its children.
    virtual ~Screen();

    virtual void Refresh();
    // Widgets bottom to top, DrawContent, children bottom to top.
    virtual void Draw();
    virtual void DrawContent();
    // Children top first, then widgets top first; (x, y) on the back surface.
    virtual bool StylusDown(int32_t x, int32_t y);
    virtual void StylusUp();
    // (x, y) relative to the sender's top-left corner.
    virtual void OnCommand(int32_t id, Widget* sender, int32_t x, int32_t y);
    // Only the screen holding the manager's capture is told.
    virtual void StylusMove(int32_t x, int32_t y);
    // Called by the manager inside FadeOut; a screen closes itself here and
    // pushes its successor.
    virtual void HasFadedOut();
    virtual void Update();
    // A desktop key (platform/Keys.h codes); true when taken. Children top
    // first, then Escape as OnBackKey.
    virtual bool KeyDown(int32_t key);
    // What Escape does on this screen: by default nothing.
    virtual bool OnBackKey() { return false; }
    // steps: +1 per wheel notch up, -1 down; true when taken.
    virtual bool Wheel(int32_t steps);
    // The mouse at (x, y) with no button held: the widget a tap there would
    // reach, in the stylus-down order (children top first, then widgets top
    // first), is noted as lit with the manager. Sends nothing; true when a
    // widget of this screen or its children lies there.
    bool Hover(int32_t x, int32_t y);

    // Leads at once to HasFadedOut, which may delete this screen.
    void FadeOut();
    // Leaves the container and deletes this screen: nothing of it may be
    // used afterwards.
    void Close();
    // The screen owns the widget from then on.
    Widget* AddWidget(Widget* widget);
    void ClearWidgets();
    // Sends the command of the top enabled widget with this id, as a tap on
    // its centre would; false when no such widget is there. It may delete
    // this screen.
    bool PressWidget(int32_t id);
    // The screen owns the child from then on.
    void AddChild(Screen* screen);
    // "FrontEnd\MenuBackground.tga"; the caller owns the bitmap.
    Bitmap* LoadMenuBackground();
    // The whole bitmap centred on the surface, id 0 (so it takes every tap
    // inside it), enabled. The screen owns the widget, not the bitmap.
    Widget* AddCentredImage(Bitmap* bitmap);
    // Loads the menu background into *bitmap (which the derived screen
    // deletes in its destructor) and adds it centred.
    Widget* AddMenuBackground(Bitmap** bitmap);

    UiContext* game;
    ScreenManager* manager;
    int32_t originX = 0;
    int32_t originY = 0;
    WidgetList widgets;
    ScreenList children;
    ScreenList* container = nullptr;
};
