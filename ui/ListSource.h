// What the owner of a list box implements: drawing one row and hearing which
// row was tapped.
#pragma once
#include <cstdint>

class ListSource {
public:
    virtual ~ListSource() = default;
    // (x, y): the row's top-left corner on the back surface.
    virtual void DrawItem(int32_t index, int32_t x, int32_t y) = 0;
    // The index is not checked against the row count: a tap below the last
    // row reports one past it, and the source ignores it.
    virtual void ItemChosen(int32_t index) = 0;
};
