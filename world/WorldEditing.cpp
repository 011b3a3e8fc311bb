// Editing the structure by stylus: strokes, the beam rules, deleting, the
// undo history and the rubber band.
#include "world/World.h"

#include "base/Wrap32.h"
#include "files/Text.h"
#include "files/TextIds.h"
#include "graphics/Font.h"
#include "graphics/Line.h"
#include "graphics/Surface.h"
#include "sim/Structure.h"
#include "world/Map.h"
#include "world/UndoHistory.h"
#include "world/WorldContext.h"
#include "world/WorldScreen.h"

namespace {
const int32_t kToolBuild = 0;
const int32_t kToolMove = 1;
const int32_t kToolDelete = 2;
const int32_t kEdgeMargin = 13;          // pixels; a stroke starting here scrolls the view
const int32_t kMoveClearance = 6;        // pixels a dragged joint keeps from every other joint
const int32_t kBeamJointClearance = 2;   // pixels a new beam keeps from every joint it passes
const int32_t kDeleteJointReach = 3;     // pixels
const int32_t kCrossArm = 16;            // pixels; the label sits as high as the cross's top
const int32_t kConstructionEffect = 0;

Vec2 InPixels(Vec2 p) { return Vec2{p.x >> 9, p.y >> 9}; }
}  // namespace

// Each handler returns true while the World owns the stroke (or, for the
// stylus-down, when the in-game screen took the point).
bool World::StylusDown(Vec2 s) {
    if (screen && screen->StylusDown(s.x, s.y)) return true;
    touchPoint = pointer = ScreenToWorld(s);
    selectedJoint = -1;
    stylusDown = 1;

    Surface* surface = application ? application->BackSurface() : nullptr;
    int32_t width = surface ? surface->width : 0;
    int32_t height = surface ? surface->height : 0;
    if ((s.x < kEdgeMargin && CanScrollLeft()) || (s.x >= width - kEdgeMargin && CanScrollRight()) ||
        (s.y < kEdgeMargin && CanScrollUp()) || (s.y >= height - kEdgeMargin && CanScrollDown()))
        return true;
    if (IsSimulating() || !structure) return true;

    if (tool == kToolBuild) {
        if (map && material >= 0 && material < 3 && structure->CountBeams(material) < map->beamLimits[material])
            selectedJoint = structure->FindJoint(pointer);
    } else if (tool == kToolMove) {
        selectedJoint = structure->FindJoint(pointer);
        if (selectedJoint < (int32_t)structure->anchorCount) selectedJoint = -1;
    } else if (tool == kToolDelete) {
        PushUndo();
        // A miss restores the structure from the snapshot just taken.
        if (!DeleteAt(pointer)) Undo();
    }
    return true;
}

bool World::StylusMove(Vec2 s) {
    if (!stylusDown) {
        // A stroke the in-game screen took (the run's timeline) is its own.
        if (screen) screen->StylusMove(s.x, s.y);
        return false;
    }
    pointer = ScreenToWorld(s);
    if (tool == kToolMove && selectedJoint >= 0 && structure && CanMoveJoint(selectedJoint, pointer)) {
        structure->MoveJoint(selectedJoint, pointer);
        structure->OrderBeamEndsAt(selectedJoint);
        structure->UpdateRestLengths();
    }
    return true;
}

// The release point is where the last move left the pointer. In the move
// tool too: a drag refused beside another joint ends in a beam to it.
bool World::StylusUp(Vec2) {
    if (!stylusDown) {
        if (screen) screen->StylusUp();
        return false;
    }
    if (selectedJoint >= 0 && structure) {
        int32_t percent;
        if (CanPlaceBeam(selectedJoint, Structure::Snap(pointer), &percent, material)) {
            PushUndo();
            int32_t end = structure->FindJoint(pointer);
            if (end == -1) end = structure->AddJoint(pointer);
            int32_t first = selectedJoint, second = end;
            if (end >= 0 && !Structure::EndsInOrder(structure->joints[first].homePos, structure->joints[second].homePos)) {
                first = end;
                second = selectedJoint;
            }
            if (structure->AddBeam(first, second, material)) {
                if (application) application->PlayEffect(kConstructionEffect);
                if (screen) screen->Refresh();
            } else {
                // Also takes away a joint made for the beam.
                Undo();
            }
        }
    }
    stylusDown = 0;
    return true;
}

bool World::CanPlaceBeam(int32_t a, Vec2 p, int32_t* percent, int32_t m) const {
    *percent = 0;
    if (!structure || a < 0 || (uint32_t)a >= structure->jointCount || m < 0 || m > 2) return false;
    int32_t d = structure->FindJoint(p);
    if (d == -1) {
        if (structure->FindBeam(p) >= 0) return false;
    } else {
        p = structure->JointPosition(d);
    }
    Vec2 start = structure->joints[a].homePos;
    int32_t length = structure->PixelDistance(start, p);
    int32_t maxLength = structure->materials[m].maxLength;
    *percent = WrapMul(length, 100) / (maxLength - 1);
    Vec2 from = InPixels(start), to = InPixels(p);
    for (uint32_t i = 0; i < structure->jointCount; i++) {
        if ((int32_t)i == a || (int32_t)i == d) continue;
        if (structure->SegmentDistance(InPixels(structure->joints[i].homePos), from, to) < kBeamJointClearance)
            return false;
    }
    return length < maxLength;
}

// p is not snapped here: the clearance is measured from the stylus itself.
bool World::CanMoveJoint(int32_t j, Vec2 p) const {
    if (!structure) return false;
    for (uint32_t i = 0; i < structure->jointCount; i++) {
        if ((int32_t)i == j) continue;
        if (structure->PixelDistance(p, structure->joints[i].homePos) <= kMoveClearance) return false;
    }
    return true;
}

// A free joint near p goes first (with its beams), else a beam under p;
// either way joints left without beams go too. Anchors stay.
bool World::DeleteAt(Vec2 p) {
    if (!structure) return false;
    bool removed = false;
    for (uint32_t i = structure->anchorCount; i < structure->jointCount; i++) {
        if (structure->PixelDistance(p, structure->joints[i].pos) <= kDeleteJointReach) {
            structure->RemoveJoint((int32_t)i);
            removed = true;
            break;
        }
    }
    if (!removed) {
        int32_t beam = structure->FindBeam(p);
        if (beam >= 0) {
            structure->RemoveBeam(beam);
            removed = true;
        }
    }
    if (removed) structure->RemoveOrphans();
    return removed;
}

void World::PushUndo() {
    if (undo && structure) undo->Push(*structure);
}

bool World::Undo() { return undo && structure && undo->Pop(*structure); }

void World::ClearUndo() {
    if (undo) undo->Clear();
}

void World::DrawRubberBand() {
    if (tool != kToolBuild || selectedJoint < 0 || !stylusDown || !structure || !application) return;
    Surface* surface = application->BackSurface();
    if (!surface) return;

    Vec2 start = WorldToScreen(structure->JointPosition(selectedJoint));
    Vec2 snapped = Structure::Snap(pointer);
    Vec2 end = WorldToScreen(snapped);
    int32_t onJoint = structure->FindJoint(pointer);
    if (onJoint >= 0) end = WorldToScreen(structure->joints[onJoint].pos);

    DarkenLine(*surface, end.x - kCrossArm, end.y, end.x + kCrossArm, end.y);
    DarkenLine(*surface, end.x, end.y - kCrossArm, end.x, end.y + kCrossArm);

    int32_t percent = 0;
    bool ok = CanPlaceBeam(selectedJoint, snapped, &percent, material);
    uint16_t white = surface->namedColours[kWhite];
    uint16_t red = surface->namedColours[kRed];
    DrawLine(*surface, start.x, start.y, end.x, end.y, ok ? white : red);

    Font* font = application->FontAt(3);
    if (percent <= 0 || !font) return;
    if (percent <= 100) {
        char text[16];
        FormatDecimal(text, percent);
        AppendText(text, "%");
        DrawTextCentredTinted(*font, text, end.x, end.y - kCrossArm, white);
    } else {
        DrawTextCentredTinted(*font, application->Text(kTextTooLong), end.x, end.y - kCrossArm, red);
    }
}
