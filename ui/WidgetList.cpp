// The widget list: growth by five slots, removal keeping order, clearing.
#include "ui/WidgetList.h"

#include "base/Heap.h"
#include "ui/DestroyedPattern.h"
#include "ui/Widget.h"

// Keeps the live pointers packed in the first count slots, with capacity telling when Add must
// move them to a larger block. A failed first allocation sets capacity to 0, so the next Add tries
// again.
WidgetList::WidgetList() : count(0), capacity(kGrowth) {
    items = static_cast<Widget**>(HeapAlloc(sizeof(Widget*) * kGrowth));
    if (!items) capacity = 0;
}

WidgetList::~WidgetList() {
    Clear();
    HeapFree(items);
    FillDestroyed(&count, sizeof count);
    FillDestroyed(&capacity, sizeof capacity);
    FillDestroyed(&items, sizeof items);
}

bool WidgetList::Add(Widget* widget) {
    if (!widget) return false;
    if (count == capacity) {
        Widget** grown = static_cast<Widget**>(HeapAlloc(sizeof(Widget*) * (capacity + kGrowth)));
        if (!grown) return false;
        for (int32_t i = 0; i < count; i++) grown[i] = items[i];
        HeapFree(items);
        items = grown;
        capacity += kGrowth;
    }
    items[count++] = widget;
    return true;
}

void WidgetList::Remove(Widget* widget) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count; i++) {
        if (items[i] != widget) items[kept++] = items[i];
    }
    count = kept;
}

void WidgetList::Clear() {
    while (count > 0) {
        Widget* widget = items[0];
        // Taken off before the delete, so the list holds no dead pointer while the destructor runs
        // and a widget added twice is deleted once.
        Remove(widget);
        delete widget;
    }
}
