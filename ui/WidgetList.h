// A growable array of owned widgets; index 0 is the bottom widget, drawn
// first and hit-tested last.
#pragma once
#include <cstdint>

class Widget;

class WidgetList {
public:
    static const int32_t kGrowth = 5;

    WidgetList();
    // Clears (deleting every widget), frees the storage, fills the fields with 0xDE.
    ~WidgetList();
    WidgetList(const WidgetList&) = delete;
    WidgetList& operator=(const WidgetList&) = delete;

    // At the top. False (and the widget left unowned) only when the list had
    // to grow and memory ran out.
    bool Add(Widget* widget);
    // Drops every occurrence, keeping the order of the rest.
    void Remove(Widget* widget);
    // Deletes every widget, bottom first.
    void Clear();

    Widget* At(int32_t index) const { return items[index]; }

    int32_t count;
    int32_t capacity;
    Widget** items;
};
