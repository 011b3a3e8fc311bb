// The undo history: snapshots of the construction taken before each edit.
#include "world/UndoHistory.h"

void UndoHistory::Push(const Structure& structure) {
    if (count == kCapacity) {
        for (int32_t i = 1; i < kCapacity; i++) snapshots[i - 1] = snapshots[i];
        count--;
    }
    UndoSnapshot& s = snapshots[count++];
    s.jointCount = structure.jointCount;
    s.beamCount = structure.beamCount;
    for (uint32_t i = 0; i < s.jointCount; i++) s.jointPos[i] = structure.joints[i].pos;
    for (uint32_t i = 0; i < s.beamCount; i++) {
        const Beam& beam = structure.beams[i];
        s.beams[i] = UndoBeam{beam.jointA, beam.jointB, beam.material};
    }
}

bool UndoHistory::Pop(Structure& structure) {
    if (count == 0) return false;
    const UndoSnapshot& s = snapshots[--count];
    structure.jointCount = s.jointCount;
    structure.beamCount = 0;
    for (uint32_t i = 0; i < s.jointCount; i++) structure.joints[i].homePos = s.jointPos[i];
    // AddBeam measures from pos, which still holds the undone places; the
    // reset below measures again from homePos.
    for (uint32_t i = 0; i < s.beamCount; i++)
        structure.AddBeam((int32_t)s.beams[i].jointA, (int32_t)s.beams[i].jointB, (int32_t)s.beams[i].material);
    structure.Reset();
    return true;
}
