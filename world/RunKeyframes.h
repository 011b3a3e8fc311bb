// Keyframes of a test run, for jumping back: every `interval` ticks, the whole
// state the run's ticks change (the structure's joints, beams and counters,
// the train (its first derailment too), the run's tick, verdict, first break
// and its tick, the tower's top as judged and random stream, and what the run
// spawned: smoke puffs and falling passengers). A jump restores the latest
// keyframe at or before its tick and runs the ticks after it again; the run
// is deterministic, so that lands on the very state a plain run has there.
//
// The store is one block of the game heap, sized by the structure at the
// run's start: kKeyframes keyframes of its joints and beams, with room for
// kObjectRoom spawned objects each. A keyframe that finds the block full is
// not kept (jumps past it replay from an earlier one: slower, still exact).
#pragma once
#include <cstdint>

#include "base/Heap.h"

class World;

class RunKeyframes : public HeapObject {
public:
    static const int32_t kKeyframes = 16;
    static const int32_t kObjectRoom = 96;
    static const uint32_t kMaxBytes = 512 * 1024;

    RunKeyframes() = default;
    ~RunKeyframes();

    // Sizes the store for the world's structure and a run of lastTick ticks
    // at most; false when the heap has no room for it (nothing is kept then).
    bool Begin(const World& world, int32_t lastTick);
    // Keeps the run's current state when its tick is a keyframe's and that
    // keyframe is not kept yet.
    void Note(const World& world);
    // Puts the world back to the latest keyframe at or before tick; false
    // when there is none (the world is left as it was).
    bool Restore(World& world, int32_t tick) const;
    // The tick of the keyframe Restore would use for tick; -1 when none.
    int32_t KeyframeAtOrBefore(int32_t tick) const;

    // Bytes one keyframe of this world takes, its spawned objects included.
    static uint32_t KeyframeBytes(const World& world, int32_t objects);

    int32_t interval = 1;
    uint32_t capacity = 0;   // bytes of the store
    uint32_t used = 0;

private:
    uint8_t* store = nullptr;
    uint32_t offsets[kKeyframes] = {};
    uint8_t kept[kKeyframes] = {};
};
