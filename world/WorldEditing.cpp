// Editing the structure by stylus: strokes, the beam rules, deleting, the
// undo history and the rubber band.
#include "world/World.h"

#include "base/Wrap32.h"
#include "files/Text.h"
#include "files/TextIds.h"
#include "graphics/Font.h"
#include "graphics/Line.h"
#include "graphics/Rect.h"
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
const int32_t kSmallOutlinedFont = 3;
const int32_t kRefusalGap = 2;           // pixels between the cross's end (or the stylus's) and the reason
const int32_t kRefusalWidth = 200;       // pixels a reason's line may take before it wraps
const int32_t kRefusalMaxLines = 12;     // a longer reason is cut

Vec2 InPixels(Vec2 p) { return Vec2{p.x >> 9, p.y >> 9}; }

// A refusal's text wrapped into lines and placed on the screen: a block of
// lines centred on each other, its darkened box width + 2 by height.
struct RefusalLayout {
    const Font* font = nullptr;
    const char* lineStart[kRefusalMaxLines] = {};
    int32_t lineLength[kRefusalMaxLines] = {};
    int32_t lineWidth[kRefusalMaxLines] = {};
    int32_t lineCount = 0;
    int32_t left = 0, top = 0, width = 0, height = 0;   // the box
};

// Drawn width of count characters from text (the last spacing left out).
int32_t RunWidth(const Font& font, const char* text, int32_t count) {
    int32_t advance = 0;
    for (int32_t i = 0; i < count; i++) advance += font.glyphWidth[(uint8_t)text[i]] + font.spacing;
    return count > 0 ? advance - font.spacing : 0;
}

// Breaks text into lines of at most maxWidth pixels, at spaces where it can
// and inside a word that is wider than a line, and at line feeds; spaces at a
// break are dropped.
void WrapRefusal(RefusalLayout& layout, const char* text, int32_t maxWidth) {
    const Font& font = *layout.font;
    const char* p = text;
    while (*p && layout.lineCount < kRefusalMaxLines) {
        while (*p == ' ') p++;
        if (!*p) break;
        int32_t fit = 0;     // characters that fit
        int32_t cut = -1;    // the last break among them
        int32_t advance = 0;
        for (int32_t n = 1; p[n - 1] && p[n - 1] != '\n'; n++) {
            advance += font.glyphWidth[(uint8_t)p[n - 1]] + font.spacing;
            if (advance - font.spacing > maxWidth) break;
            fit = n;
            if (p[n] == ' ' || p[n] == '\n' || p[n] == 0) cut = n;
        }
        if (fit == 0 && *p != '\n') fit = 1;   // a glyph wider than a line still goes out
        int32_t length = cut >= 0 ? cut : fit;
        layout.lineStart[layout.lineCount] = p;
        layout.lineLength[layout.lineCount] = length;
        layout.lineWidth[layout.lineCount] = RunWidth(font, p, length);
        layout.lineCount++;
        p += length;
        if (*p == '\n') p++;
    }
}

// The refusal of the held stroke laid out below its anchor: the rubber band's
// end for a beam refused, the stylus otherwise. False when none is shown.
bool LayOutRefusal(const World& world, RefusalLayout* layout) {
    const Refusal refusal = world.StrokeRefusal();
    // "Too long!" stands in the band's own label.
    if (refusal == Refusal::kNone || refusal == Refusal::kTooLong || !world.application || !world.structure) return false;
    Surface* surface = world.application->BackSurface();
    layout->font = world.application->FontAt(kSmallOutlinedFont);
    if (!surface || !layout->font) return false;
    const char* text = world.application->Text(RefusalText(refusal));
    if (!text) return false;

    Vec2 anchor = world.WorldToScreen(world.pointer);
    if (world.selectedJoint >= 0) {
        // Where the band ends: on the joint near the pointer, else the snapped point.
        anchor = world.WorldToScreen(Structure::Snap(world.pointer));
        int32_t onJoint = world.structure->FindJoint(world.pointer);
        if (onJoint >= 0) anchor = world.WorldToScreen(world.structure->joints[onJoint].pos);
    }
    const int32_t w = surface->width;
    // Above the bottom scroll arrow's row, and the screen's controls along the bottom.
    int32_t h = surface->height - kEdgeMargin;
    const int32_t floor = world.screen ? world.screen->LabelFloor() : 0;
    if (floor > 0 && floor < h) h = floor;
    int32_t maxWidth = kRefusalWidth < w - 2 * kEdgeMargin ? kRefusalWidth : w - 2 * kEdgeMargin;
    if (maxWidth < 1) maxWidth = 1;
    WrapRefusal(*layout, text, maxWidth);
    if (layout->lineCount == 0) return false;

    int32_t widest = 0;
    for (int32_t i = 0; i < layout->lineCount; i++) widest = layout->lineWidth[i] > widest ? layout->lineWidth[i] : widest;
    layout->width = widest + 2;
    layout->height = layout->lineCount * layout->font->cellHeight + 2;
    // Below the cross; above the band's label when that runs off the bottom;
    // then kept on the screen.
    int32_t top = anchor.y + kCrossArm + kRefusalGap;
    if (top + layout->height > h) top = anchor.y - kCrossArm - kRefusalGap - layout->height;
    if (top + layout->height > h) top = h - layout->height;
    if (top < 0) top = 0;
    // Clear of the scroll arrows' columns at the sides when it fits between them.
    const int32_t margin = layout->width <= w - 2 * kEdgeMargin ? kEdgeMargin : 0;
    int32_t left = anchor.x - (layout->width >> 1);
    if (left + layout->width > w - margin) left = w - margin - layout->width;
    if (left < margin) left = margin;
    if (left < 0) left = 0;
    layout->left = left;
    layout->top = top;
    return true;
}
}  // namespace

int32_t RefusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::kTesting: return kTextRefuseTesting;
    case Refusal::kNoneLeft: return kTextRefuseNoneLeft;
    case Refusal::kStartOffJoint: return kTextRefuseStartOffJoint;
    case Refusal::kEndOnBeam: return kTextRefuseEndOnBeam;
    case Refusal::kOverJoint: return kTextRefuseOverJoint;
    case Refusal::kTooLong: return kTextTooLong;
    default: return 0;
    }
}

// Each handler returns true while the World owns the stroke (or, for the
// stylus-down, when the in-game screen took the point).
bool World::StylusDown(Vec2 s) {
    if (screen && screen->StylusDown(s.x, s.y)) return true;
    // Taken, and nothing done with it, while the pause menu is open.
    if (screen && screen->BlocksEditing()) return true;
    touchPoint = pointer = ScreenToWorld(s);
    selectedJoint = -1;
    stylusDown = 1;
    strokeRefusal = Refusal::kNone;

    Surface* surface = application ? application->BackSurface() : nullptr;
    int32_t width = surface ? surface->width : 0;
    int32_t height = surface ? surface->height : 0;
    if ((s.x < kEdgeMargin && CanScrollLeft()) || (s.x >= width - kEdgeMargin && CanScrollRight()) ||
        (s.y < kEdgeMargin && CanScrollUp()) || (s.y >= height - kEdgeMargin && CanScrollDown()))
        return true;
    if (IsSimulating() || !structure) {
        if (IsSimulating()) strokeRefusal = Refusal::kTesting;
        return true;
    }

    if (tool == kToolBuild) {
        if (map && material >= 0 && material < 3 && structure->CountBeams(material) < map->beamLimits[material]) {
            selectedJoint = structure->FindJoint(pointer);
            if (selectedJoint < 0) strokeRefusal = Refusal::kStartOffJoint;
        } else {
            strokeRefusal = Refusal::kNoneLeft;
        }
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
    strokeRefusal = Refusal::kNone;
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

Refusal World::BeamRefusal(int32_t a, Vec2 p, int32_t m) const {
    if (!structure || a < 0 || (uint32_t)a >= structure->jointCount) return Refusal::kStartOffJoint;
    if (m < 0 || m > 2) return Refusal::kNoneLeft;
    int32_t d = structure->FindJoint(p);
    if (d == -1) {
        if (structure->FindBeam(p) >= 0) return Refusal::kEndOnBeam;
    } else {
        p = structure->JointPosition(d);
    }
    Vec2 start = structure->joints[a].homePos;
    int32_t length = structure->PixelDistance(start, p);
    Vec2 from = InPixels(start), to = InPixels(p);
    for (uint32_t i = 0; i < structure->jointCount; i++) {
        if ((int32_t)i == a || (int32_t)i == d) continue;
        if (structure->SegmentDistance(InPixels(structure->joints[i].homePos), from, to) < kBeamJointClearance)
            return Refusal::kOverJoint;
    }
    return length < structure->materials[m].maxLength ? Refusal::kNone : Refusal::kTooLong;
}

Refusal World::StrokeRefusal() const {
    if (!stylusDown) return Refusal::kNone;
    if (strokeRefusal != Refusal::kNone) return strokeRefusal;
    if (tool != kToolBuild || selectedJoint < 0 || !structure) return Refusal::kNone;
    return BeamRefusal(selectedJoint, Structure::Snap(pointer), material);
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

void World::DrawRefusal() {
    RefusalLayout layout;
    if (!LayOutRefusal(*this, &layout)) return;
    Surface* surface = application->BackSurface();
    DarkenRect(*surface, layout.left, layout.top, layout.width, layout.height);
    const uint16_t red = surface->namedColours[kRed];
    const int32_t widest = layout.width - 2;
    for (int32_t i = 0; i < layout.lineCount; i++) {
        int32_t x = layout.left + 1 + ((widest - layout.lineWidth[i]) >> 1);
        int32_t y = layout.top + 1 + i * layout.font->cellHeight;
        DrawTextCountTinted(*layout.font, layout.lineStart[i], x, y, layout.lineLength[i], red);
    }
}

bool World::StrokeLabelArea(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
    bool any = false;
    auto add = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
        if (!any || x < *left) *left = x;
        if (!any || y < *top) *top = y;
        if (!any || x + width > *right) *right = x + width;
        if (!any || y + height > *bottom) *bottom = y + height;
        any = true;
    };
    // The band's label, placed as DrawRubberBand places it.
    Font* font = application ? application->FontAt(kSmallOutlinedFont) : nullptr;
    if (tool == kToolBuild && selectedJoint >= 0 && stylusDown && structure && font && application->BackSurface()) {
        Vec2 snapped = Structure::Snap(pointer);
        Vec2 end = WorldToScreen(snapped);
        int32_t onJoint = structure->FindJoint(pointer);
        if (onJoint >= 0) end = WorldToScreen(structure->joints[onJoint].pos);
        int32_t percent = 0;
        CanPlaceBeam(selectedJoint, snapped, &percent, material);
        if (percent > 0) {
            char text[16];
            const char* label = application->Text(kTextTooLong);
            if (percent <= 100) {
                FormatDecimal(text, percent);
                AppendText(text, "%");
                label = text;
            }
            int32_t width = TextWidth(*font, label);
            add(end.x - (width >> 1), end.y - kCrossArm, width, font->cellHeight);
        }
    }
    RefusalLayout layout;
    if (LayOutRefusal(*this, &layout)) add(layout.left, layout.top, layout.width, layout.height);
    return any;
}
