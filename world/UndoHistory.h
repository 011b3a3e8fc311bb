// The undo history of the construction: at most five snapshots, newest last.
// A snapshot holds the joint and beam counts, every joint's position and
// every beam's ends and material; the anchors are the level's and not kept.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"

class UndoHistory : public HeapObject {
public:
    static const int32_t kCapacity = 5;
    // Filled in with structure editing.
};
