// Editing the structure by stylus: strokes, the beam rules, deleting, the
// undo history and the rubber band. (Being written; see World.h.)
#include "world/World.h"

bool World::StylusDown(Vec2) { return false; }
bool World::StylusMove(Vec2) { return false; }
bool World::StylusUp(Vec2) { return false; }
bool World::CanPlaceBeam(int32_t, Vec2, int32_t* percent, int32_t) const {
    if (percent) *percent = 0;
    return false;
}
bool World::CanMoveJoint(int32_t, Vec2) const { return false; }
bool World::DeleteAt(Vec2) { return false; }
void World::PushUndo() {}
bool World::Undo() { return false; }
void World::ClearUndo() {}
void World::DrawRubberBand() {}
