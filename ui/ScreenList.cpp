// The screen list: growth by five slots, removal keeping order, and the
// clear and close-all walks.
#include "ui/ScreenList.h"

#include "base/Heap.h"
#include "ui/DestroyedPattern.h"
#include "ui/Screen.h"

ScreenList::ScreenList() : count(0), capacity(kGrowth) {
    items = static_cast<Screen**>(HeapAlloc(sizeof(Screen*) * kGrowth));
    if (!items) capacity = 0;
}

ScreenList::~ScreenList() {
    Clear();
    HeapFree(items);
    FillDestroyed(&count, sizeof count);
    FillDestroyed(&capacity, sizeof capacity);
    FillDestroyed(&items, sizeof items);
}

bool ScreenList::Add(Screen* screen) {
    if (!screen) return false;
    if (count == capacity) {
        Screen** grown = static_cast<Screen**>(HeapAlloc(sizeof(Screen*) * (capacity + kGrowth)));
        if (!grown) return false;
        for (int32_t i = 0; i < count; i++) grown[i] = items[i];
        HeapFree(items);
        items = grown;
        capacity += kGrowth;
    }
    items[count++] = screen;
    screen->container = this;
    return true;
}

void ScreenList::Remove(Screen* screen) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; i++) {
        if (items[i] != screen) items[kept++] = items[i];
    }
    count = kept;
    if (screen && screen->container == this) screen->container = nullptr;
}

void ScreenList::Clear() {
    while (count > 0) {
        Screen* screen = items[0];
        Remove(screen);
        delete screen;
    }
}

void ScreenList::CloseAll() {
    // A destructor may take other members with it, so each index is checked
    // against the count as it stands.
    for (int32_t i = count - 1; i >= 0; i--) {
        if (i < count) items[i]->Close();
    }
    count = 0;
}
