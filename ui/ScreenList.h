// A growable array of screens that records itself as each member's container:
// the screen manager's stack and every screen's child list.
#pragma once
#include <cstdint>

class Screen;

class ScreenList {
public:
    static const int32_t kGrowth = 5;

    ScreenList();
    // Clears (deleting every member), frees the storage, fills the fields with 0xDE.
    ~ScreenList();
    ScreenList(const ScreenList&) = delete;
    ScreenList& operator=(const ScreenList&) = delete;

    // At the top; the list owns the screen from then on. False (and the screen
    // left unowned) only when the list had to grow and memory ran out.
    bool Add(Screen* screen);
    // Drops every occurrence, keeping the order of the rest.
    void Remove(Screen* screen);
    // Deletes every member, bottom first.
    void Clear();
    // Closes every member, top first.
    void CloseAll();

    Screen* At(int32_t index) const { return items[index]; }

    int32_t count;
    int32_t capacity;
    Screen** items;   // slot 0 is the bottom screen
};
