// The structure's model: construction with its materials, sprite sheet and
// tint palettes; joints and beams added, found, moved and removed; rest
// lengths, weights and the reset to the built state.
#include "sim/Structure.h"

#include <cstring>

#include "base/Wrap32.h"
#include "graphics/Bitmap.h"
#include "graphics/Surface.h"
#include "sim/MathTables.h"
#include "sim/SimContext.h"

namespace {

// Keeps joints and beams in fixed arrays whose first jointCount and beamCount slots are in use,
// with the anchors in the lowest joint slots. Beams name their joints by index, so removing a
// record shifts the later ones down and the indices have to follow. Adding or removing a beam ends
// in UpdateWeights, which rebuilds the joint masses from nothing. homePos holds the built shape,
// from which Reset and UpdateRestLengths restore positions and lengths after a test.
const Material kMaterials[3] = {
    {40, 0, 32, 88, 1},
    {40, 70, 90, 44, 1},
    {80, 90, 110, 22, 0},   // the cable only pulls
};

const int32_t kOverlongGlow = 3072;   // shows as tint 15 while building

int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace

// The tint palettes stay all zero unless game supplies both a surface and the maths tables, since
// unpacking the colours and finding the grey need them.
Structure::Structure(SimContext* game) : game(game) {
    std::memcpy(materials, kMaterials, sizeof materials);
    std::memset(joints, 0, sizeof joints);
    std::memset(beams, 0, sizeof beams);
    std::memset(tintPalettes, 0, sizeof tintPalettes);
    std::memset(&pack, 0, sizeof pack);

    spriteSheet = new Bitmap(game ? game->BackSurface() : nullptr);
    // A missing sheet stays empty: beams and joints then draw nothing.
    if (spriteSheet && game) spriteSheet->LoadFromFile(game, "Beamset.tga");

    // Level 0 is the art brightened by 17/16; toward 15 red drifts halfway to
    // grey and doubles while green and blue fade to an eighth.
    const uint16_t* source = spriteSheet ? spriteSheet->palette : nullptr;
    if (source && game && game->BackSurface() && game->Tables()) {
        const Surface& surface = *game->BackSurface();
        for (int32_t level = 0; level < 16; ++level) {
            for (int32_t i = 0; i < 256; ++i) {
                int32_t red, green, blue;
                surface.UnpackColour(source[i], &red, &green, &blue);
                int32_t grey = game->Tables()->TableSqrt((red * red + green * green + blue * blue) / 3);
                int32_t r = ((red + (((grey - red) * level) >> 5)) * (level + 17)) >> 4;
                int32_t g = ((((16 - level) * green) >> 4) * (level + 17)) >> 4;
                int32_t b = ((((16 - level) * blue) >> 4) * (level + 17)) >> 4;
                // The brightening can pass the top of the range: green 255 at level 0 becomes 255
                // * 17 >> 4 = 270, hence the clamp before packing.
                tintPalettes[level][i] = surface.PackColour(Clamp255(r), Clamp255(g), Clamp255(b));
            }
        }
    }
}

Structure::~Structure() {
    delete spriteSheet;
}

// Resetting the counts is what empties the tables; the joint records keep their old contents until
// AddJoint clears a slot for reuse.
void Structure::Clear() {
    jointCount = 0;
    anchorCount = 0;
    beamCount = 0;
    BeamsChanged();
    for (int32_t i = 0; i < kMaxBeams; ++i) {
        beams[i].stress = 0;
        beams[i].strainSum = 0;
    }
}

// Rounds to the nearest multiple of 2048, with halves going up: 1023 gives 0, 1024 gives 2048 and
// -1024 gives 0.
Vec2 Structure::Snap(Vec2 p) {
    return Vec2{(int32_t)((uint32_t)WrapAdd(p.x, 1024) & ~2047u), (int32_t)((uint32_t)WrapAdd(p.y, 1024) & ~2047u)};
}

int32_t Structure::PixelDistance(Vec2 a, Vec2 b) const {
    if (!game || !game->Tables()) return 0;
    // Scaling down before squaring keeps the 32-bit sum small: one grid step of 2048 counts as 4.
    return game->Tables()->TableLength(Vec2{WrapSub(a.x, b.x) >> 9, WrapSub(a.y, b.y) >> 9});
}

int32_t Structure::SegmentDistance(Vec2 p, Vec2 a, Vec2 b) const {
    const int32_t kFar = 9999;
    if (!game || !game->Tables()) return kFar;
    // Skips the 64 square roots when both ends lie more than 4 beyond the same side of p. FindBeam
    // accepts only distances below 4, so it loses no match by this.
    if ((a.x < p.x - 4 && b.x < p.x - 4) || (a.x > p.x + 4 && b.x > p.x + 4) ||
        (a.y > p.y + 4 && b.y > p.y + 4) || (a.y < p.y - 4 && b.y < p.y - 4))
        return kFar;
    int32_t best = kFar;
    int32_t dx = WrapSub(b.x, a.x), dy = WrapSub(b.y, a.y);
    for (int32_t k = 0; k < 64; ++k) {   // the end b itself is not sampled, as designed
        int32_t sx = WrapAdd(a.x, WrapMul(k, dx) >> 6);
        int32_t sy = WrapAdd(a.y, WrapMul(k, dy) >> 6);
        if (sx < -4096 || sx > 4096 || sy < -4096 || sy > 4096) continue;
        int32_t d = game->Tables()->TableLength(Vec2{WrapSub(sx, p.x), WrapSub(sy, p.y)});
        if (d < best) best = d;
    }
    return best;
}

// For joints on the grid, a limit of 6 also takes in the neighbouring points: 4 away straight, 5
// diagonally after rounding down. The lowest matching index is returned, which need not be the
// nearest joint.
int32_t Structure::FindJoint(Vec2 p) const {
    p = Snap(p);
    for (uint32_t i = 0; i < jointCount; ++i)
        if (PixelDistance(p, joints[i].homePos) < 6) return (int32_t)i;
    return -1;
}

int32_t Structure::AddJoint(Vec2 p) {
    p = Snap(p);
    // Grid neighbours are at least 4 apart, so for joints on the grid this matches only the same
    // point, and its joint is reused instead of doubled.
    for (uint32_t i = 0; i < jointCount; ++i)
        if (PixelDistance(p, joints[i].homePos) < 4) return (int32_t)i;
    // A full table is a failure, not joint 0 (which callers would take as real).
    if (jointCount >= (uint32_t)kMaxJoints) return -1;
    Joint& j = joints[jointCount];
    std::memset(&j, 0, sizeof j);
    j.displayPos = j.homePos = j.pos = j.forcePos = p;
    return (int32_t)jointCount++;
}

bool Structure::AddBeam(int32_t a, int32_t b, int32_t material) {
    if (a == b || beamCount >= (uint32_t)kMaxBeams) return false;
    if (a < 0 || b < 0 || (uint32_t)a >= jointCount || (uint32_t)b >= jointCount) return false;
    if (material < 0 || material > 2) return false;
    // Two joints can share only one beam, whichever end comes first and whatever the material.
    for (uint32_t i = 0; i < beamCount; ++i) {
        const Beam& other = beams[i];
        if ((other.jointA == (uint32_t)a && other.jointB == (uint32_t)b) ||
            (other.jointA == (uint32_t)b && other.jointB == (uint32_t)a))
            return false;
    }
    // A fresh record: nothing left over from a beam that used the slot before.
    Beam& beam = beams[beamCount];
    std::memset(&beam, 0, sizeof beam);
    beam.jointA = (uint32_t)a;
    beam.jointB = (uint32_t)b;
    beam.material = (uint32_t)material;
    const Vec2 pa = joints[a].pos, pb = joints[b].pos;
    // Rest lengths are in sixteenths of a position unit: joints 2048 apart give an offset of 128.
    // StepReference measures its current lengths on the same scale.
    beam.restLength = MathTables::FloatLength(WrapAdd(WrapSub(pa.x, pb.x), 4) >> 4, WrapAdd(WrapSub(pa.y, pb.y), 4) >> 4);
    ++beamCount;
    UpdateWeights();
    return true;
}

// The beams at this joint keep their old rest lengths and weights until UpdateRestLengths runs.
void Structure::MoveJoint(int32_t index, Vec2 p) {
    if (index < 0 || (uint32_t)index >= jointCount) return;
    p = Snap(p);
    Joint& j = joints[index];
    j.displayPos = j.homePos = j.pos = j.forcePos = p;
}

// Moving one joint can upset the order only of the beams that end there, so the others are passed
// over.
void Structure::OrderBeamEndsAt(int32_t joint) {
    for (uint32_t i = 0; i < beamCount; ++i) {
        Beam& beam = beams[i];
        if (beam.jointA != (uint32_t)joint && beam.jointB != (uint32_t)joint) continue;
        if (beam.jointA >= jointCount || beam.jointB >= jointCount) continue;
        if (EndsInOrder(joints[beam.jointA].homePos, joints[beam.jointB].homePos)) continue;
        const uint32_t first = beam.jointB;
        beam.jointB = beam.jointA;
        beam.jointA = first;
        BeamsChanged();
    }
}

// The order of the remaining beams is kept, but each later beam's index drops by one, so indices
// held from FindBeam go stale.
void Structure::RemoveBeam(int32_t index) {
    if (index < 0 || (uint32_t)index >= beamCount) return;
    for (uint32_t i = (uint32_t)index; i + 1 < beamCount; ++i) beams[i] = beams[i + 1];
    --beamCount;
    UpdateWeights();
}

void Structure::RemoveJoint(int32_t index) {
    // Anchors belong to the level and are never removed.
    if (index < (int32_t)anchorCount || (uint32_t)index >= jointCount) return;
    const uint32_t j = (uint32_t)index;
    // Runs downward because RemoveBeam shifts later beams into the gap; an upward loop would step
    // over the beam that had just moved in.
    for (int32_t i = (int32_t)beamCount - 1; i >= 0; --i)
        if (beams[i].jointA == j || beams[i].jointB == j) RemoveBeam(i);
    // No beam names j any more. With joint 3 removed, joint 5 becomes 4, and the beams must be
    // renumbered to match the shift below.
    for (uint32_t i = 0; i < beamCount; ++i) {
        if (beams[i].jointA > j) --beams[i].jointA;
        if (beams[i].jointB > j) --beams[i].jointB;
    }
    for (uint32_t i = j; i + 1 < jointCount; ++i) joints[i] = joints[i + 1];
    --jointCount;
    UpdateWeights();
}

void Structure::RemoveOrphans() {
    // Going down, a removal shifts only joints that were already checked. An orphan has no beams,
    // so RemoveJoint takes none with it.
    for (int32_t j = (int32_t)jointCount - 1; j >= (int32_t)anchorCount; --j) {
        bool used = false;
        for (uint32_t i = 0; i < beamCount && !used; ++i)
            used = beams[i].jointA == (uint32_t)j || beams[i].jointB == (uint32_t)j;
        if (!used) RemoveJoint(j);
    }
}

int32_t Structure::FindBeam(Vec2 p) const {
    const Vec2 point = {p.x >> 9, p.y >> 9};
    int32_t best = -1, bestDistance = 0;
    for (uint32_t i = 0; i < beamCount; ++i) {
        const Beam& beam = beams[i];
        if (beam.jointA >= jointCount || beam.jointB >= jointCount) continue;
        const Vec2 a = joints[beam.jointA].pos, b = joints[beam.jointB].pos;
        int32_t d = SegmentDistance(point, Vec2{a.x >> 9, a.y >> 9}, Vec2{b.x >> 9, b.y >> 9});
        // On a tie the lower index stays. Beams that SegmentDistance rejects report 9999, so they
        // fail the final limit even when one of them is the best.
        if (best < 0 || d < bestDistance) {
            best = (int32_t)i;
            bestDistance = d;
        }
    }
    return (best >= 0 && bestDistance < 4) ? best : -1;
}

int32_t Structure::CountBeams(int32_t material) const {
    int32_t count = 0;
    for (uint32_t i = 0; i < beamCount; ++i)
        if (beams[i].material == (uint32_t)material) ++count;
    return count;
}

void Structure::Bounds(int32_t* minX, int32_t* minY, int32_t* maxX, int32_t* maxY) const {
    // Joint 0 seeds the box, also when the table is empty (its slot then
    // holds zeros or the last joint that stood there).
    int32_t x0 = joints[0].pos.x, x1 = x0, y0 = joints[0].pos.y, y1 = y0;
    for (uint32_t i = 1; i < jointCount; ++i) {
        const Vec2 p = joints[i].pos;
        if (p.x < x0) x0 = p.x;
        if (p.x > x1) x1 = p.x;
        if (p.y < y0) y0 = p.y;
        if (p.y > y1) y1 = p.y;
    }
    if (minX) *minX = x0;
    if (minY) *minY = y0;
    if (maxX) *maxX = x1;
    if (maxY) *maxY = y1;
}

Vec2 Structure::BoundsCentre() const {
    int32_t x0, y0, x1, y1;
    Bounds(&x0, &y0, &x1, &y1);
    return Vec2{WrapAdd(x0, x1) >> 1, WrapAdd(y0, y1) >> 1};
}

void Structure::UpdateRestLengths() {
    for (uint32_t i = 0; i < beamCount; ++i) {
        Beam& beam = beams[i];
        if (beam.jointA >= jointCount || beam.jointB >= jointCount || beam.material > 2) continue;
        // Measures homePos, not pos, so a structure bent by a test still gets its built lengths
        // back.
        const Vec2 a = joints[beam.jointA].homePos, b = joints[beam.jointB].homePos;
        beam.restLength =
            MathTables::FloatLength(WrapAdd(WrapSub(a.x, b.x), 4) >> 4, WrapAdd(WrapSub(a.y, b.y), 4) >> 4);
        // This is the test BreakOverlong applies, so the beams marked here are those that break
        // when a test starts.
        beam.glow = (materials[beam.material].maxLength << 5) < beam.restLength ? kOverlongGlow : 0;
    }
    UpdateWeights();
}

// Masses are zeroed and summed afresh, so this can run at any time, even in the middle of
// Evaluate's pass. Each intact beam adds its full weight to both ends. Without tables the masses
// stay 0, and StepReference then applies no beam forces.
void Structure::UpdateWeights() {
    BeamsChanged();
    for (uint32_t i = 0; i < jointCount; ++i) joints[i].mass = 0;
    if (!game || !game->Tables()) return;
    for (uint32_t i = 0; i < beamCount; ++i) {
        Beam& beam = beams[i];
        if (beam.material > 2) continue;
        // The added 10 keeps the weight above zero for a very short beam: a product of 0 still
        // gives root 3.
        beam.weight = game->Tables()->TableSqrt(WrapAdd(WrapMul(materials[beam.material].weightFactor, beam.restLength), 10));
        if (beam.broken || beam.jointA >= jointCount || beam.jointB >= jointCount) continue;
        joints[beam.jointA].mass = WrapAdd(joints[beam.jointA].mass, beam.weight);
        joints[beam.jointB].mass = WrapAdd(joints[beam.jointB].mass, beam.weight);
    }
}

void Structure::Reset() {
    for (uint32_t i = 0; i < jointCount; ++i) {
        Joint& j = joints[i];
        j.displayPos = j.pos = j.forcePos = j.homePos;
        j.vel = Vec2{0, 0};
    }
    // stress is kept, as designed: it shows through glow in the next run's
    // first steps until the first evaluation replaces it.
    for (uint32_t i = 0; i < beamCount; ++i) {
        Beam& beam = beams[i];
        beam.broken = 0;
        beam.creaking = 0;
        beam.peakPercent = 0;
        beam.glow = 0;
        beam.strainSum = 0;
    }
    simulating = 0;
    windRamp = 0;
    evalSteps = 0;
    // Has to follow the loop above: UpdateWeights, called from here, leaves broken beams out of
    // the masses, and the overlong glow set here would otherwise be wiped.
    UpdateRestLengths();
    lowestPeak = 100;
    highestPercent = 0;
    bestAverage = 0;
    wind = 0;
    // stepCount and lastCreakStep are not touched, as designed.
}
