// Helpers for the structure tests: a Game with its math tables, a structure
// without a World, anchors placed as a level places them, and points in pixels.
#pragma once
#include <cstdint>

#include "core/Game.h"
#include "core/Point.h"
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
        s = new Structure(game, nullptr);
    }
    ~StructureRig() {
        delete s;
        delete game;
    }
    StructureRig(const StructureRig&) = delete;
    StructureRig& operator=(const StructureRig&) = delete;

    // A joint added the way the editor adds one (snapped).
    int32_t At(int32_t xPixels, int32_t yPixels) { return s->AddJoint(Px(xPixels, yPixels)); }
    uint32_t Effects(int32_t index) const { return game->effectRequests[index]; }

    Game* game = nullptr;
    Structure* s = nullptr;
};
