// The undo history of the construction: at most five snapshots, newest last.
// A snapshot holds the joint and beam counts, every joint's position and
// every beam's ends and material; the anchors are the level's and not kept.
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"
#include "sim/Structure.h"

struct UndoBeam {
    uint32_t jointA;
    uint32_t jointB;
    uint32_t material;
};

struct UndoSnapshot {
    uint32_t jointCount;
    uint32_t beamCount;
    Vec2 jointPos[Structure::kMaxJoints];
    UndoBeam beams[Structure::kMaxBeams];
};

class UndoHistory : public HeapObject {
public:
    static constexpr int32_t kCapacity = 5;

    // Records the structure as it stands; with five held, the oldest goes first.
    void Push(const Structure& structure);
    // Rebuilds the structure from the newest snapshot and drops it: the joints
    // return to their stored places, the beams are added again in order and
    // the structure is reset. False, and nothing touched, when empty.
    bool Pop(Structure& structure);
    void Clear() { count = 0; }
    bool IsEmpty() const { return count == 0; }

    int32_t count = 0;
    UndoSnapshot snapshots[kCapacity];
};
