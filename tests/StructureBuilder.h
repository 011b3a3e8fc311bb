// Helpers for the structure tests: a Game with its math tables, a structure
// without a World, anchors placed as a level places them, and points in pixels.
#pragma once
#include <cstdint>

#include "base/Point.h"
#include "game/Game.h"
#include "sim/Structure.h"

// World units of a point given in pixels at zoom 0.
inline Vec2 Px(int32_t x, int32_t y) { return Vec2{x * 512, y * 512}; }

// An anchor exactly at p (levels need not put anchors on the grid).
inline int32_t AddAnchor(Structure& s, Vec2 p) {
    Joint& j = s.joints[s.jointCount];
    j = Joint{};
    j.displayPos = j.homePos = j.pos = j.forcePos = p;
    s.anchorCount = ++s.jointCount;
    return (int32_t)s.jointCount - 1;
}

// A Game and a structure on it with no World: no shaking, no drawing state.
struct StructureRig {
    StructureRig() {
        game = new Game;
        s = new Structure(game);
    }
    ~StructureRig() {
        delete s;
        delete game;
    }
    StructureRig(const StructureRig&) = delete;
    StructureRig& operator=(const StructureRig&) = delete;

    // A joint added the way the editor adds one (snapped).
    int32_t At(int32_t xPixels, int32_t yPixels) { return s->AddJoint(Px(xPixels, yPixels)); }
    // Effects asked of the game plus the sounds the structure owes (it only
    // counts its cracks and creaks; nothing takes them here).
    uint32_t Effects(int32_t index) const {
        const StructureSounds& owed = s->sounds;
        const int32_t n = index == 1 ? owed.cracks : index == 2 ? owed.creaks : index == 3 ? owed.releases : 0;
        return game->effectRequests[index] + (uint32_t)n;
    }

    Game* game = nullptr;
    Structure* s = nullptr;
};

// A small truss bridge on two anchors 64 pixels apart: a deck of four
// material 0 beams, a top of material 1 beams and one cable, 12 beams over
// 7 joints. Every joint is on the construction grid.
inline void BuildBridge(StructureRig& rig) {
    Structure& s = *rig.s;
    AddAnchor(s, Px(0, 0));
    AddAnchor(s, Px(64, 0));
    rig.At(16, 0);    // 2
    rig.At(32, 0);    // 3
    rig.At(48, 0);    // 4
    rig.At(24, -16);  // 5
    rig.At(40, -16);  // 6
    const int32_t beams[][3] = {
        {0, 2, 0}, {2, 3, 0}, {3, 4, 0}, {4, 1, 0},
        {0, 5, 1}, {2, 5, 1}, {5, 3, 1}, {5, 6, 1}, {3, 6, 1}, {6, 4, 1}, {6, 1, 1},
        {0, 6, 2},
    };
    for (const auto& b : beams) s.AddBeam(b[0], b[1], b[2]);
    s.Reset();
}
