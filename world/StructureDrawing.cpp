// Drawing the structure onto the back surface through the world's view: the
// construction grid, the tinted textured beams and the joint sprites.
#include "world/StructureDrawing.h"

#include "base/Wrap32.h"
#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/Line.h"
#include "graphics/Polygon.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"
#include "sim/MathTables.h"
#include "sim/Structure.h"
#include "world/LevelState.h"
#include "world/TestRun.h"
#include "world/World.h"
#include "world/WorldContext.h"

namespace {

const int32_t kTextureWidth = 128;   // the span filler's row length

// Sprite-sheet regions: x, y, width, height.
struct SpriteRegion {
    int32_t x, y, width, height;
};
const SpriteRegion kFreeJoint = {16, 32, 8, 8};
const SpriteRegion kAnchor = {24, 32, 8, 8};
const SpriteRegion kHintRing = {32, 32, 32, 32};

void DrawSprite(const Bitmap& sheet, int32_t zoom, Vec2 centre, const SpriteRegion& r) {
    if (zoom == 0) {
        Blit(sheet, centre.x - r.width / 2, centre.y - r.height / 2, r.x, r.y, r.width, r.height);
    } else if (zoom > 0) {
        BlitHalf(sheet, centre.x - r.width / 4, centre.y - r.height / 4, r.x, r.y, r.width, r.height);
    } else {
        BlitDouble(sheet, centre.x - r.width, centre.y - r.height, r.x, r.y, r.width, r.height);
    }
}

// Tint level 0..15 of a beam's glow; 15 from a stress of 10 upward.
int32_t TintLevel(int32_t glow) {
    int32_t t = glow / 12 - 64;
    t = (int32_t)((uint32_t)t << 8) / 150;
    t >>= 4;
    return t < 0 ? 0 : (t > 15 ? 15 : t);
}

// The run's first broken beam, outlined where it was: a frame around the
// line between its two joints as drawn, a pixel of black outside a pixel of
// colour that turns from yellow to white and back every 8 updates. Nothing for
// an index outside the tables.
void DrawFirstBrokenMark(const World& world, const Structure& structure, Surface& surface, const MathTables& tables) {
    const TestRun* run = world.run;
    if (!run || !run->started || run->firstBroken < 0 || (uint32_t)run->firstBroken >= structure.beamCount) return;
    const Beam& beam = structure.beams[run->firstBroken];
    if (beam.jointA >= structure.jointCount || beam.jointB >= structure.jointCount) return;
    const Vec2 a = world.WorldToScreen(structure.joints[beam.jointA].displayPos);
    const Vec2 b = world.WorldToScreen(structure.joints[beam.jointB].displayPos);
    // The line walker visits every pixel of a line, seen or not: an end
    // thrown far off the screen takes no frame.
    const int32_t kFar = 4096;
    const Vec2 ends[2] = {a, b};
    for (const Vec2& end : ends) {
        if (end.x < -kFar || end.x > kFar || end.y < -kFar || end.y > kFar) return;
    }
    const Vec2 d = {b.x - a.x, b.y - a.y};
    const int32_t len = tables.TableLength(d);
    const WorldContext* game = world.application;
    const LevelState* level = game ? game->Level() : nullptr;
    const uint32_t frame = level ? level->frameCounter : 0;
    const uint16_t colour = (frame & 8) ? surface.namedColours[kWhite] : surface.namedColours[kYellow];
    // Wider than the beam drawn there would be (its half width is 1 << s):
    // the black ring a pixel further out than the coloured one.
    const int32_t half = (1 << (2 - world.zoom)) + 3;
    for (int32_t ring = 1; ring >= 0; ring--) {
        const int32_t h = half + ring;
        // Ends on one point: a square frame around it.
        const Vec2 along = len > 0 ? Vec2{d.x * h / len, d.y * h / len} : Vec2{h, 0};
        const Vec2 side = {-along.y, along.x};
        const Vec2 corners[4] = {
            {a.x - along.x + side.x, a.y - along.y + side.y},
            {b.x + along.x + side.x, b.y + along.y + side.y},
            {b.x + along.x - side.x, b.y + along.y - side.y},
            {a.x - along.x - side.x, a.y - along.y - side.y},
        };
        for (int32_t k = 0; k < 4; k++) {
            const Vec2 p = corners[k], q = corners[(k + 1) & 3];
            DrawLine(surface, p.x, p.y, q.x, q.y, ring ? surface.namedColours[kBlack] : colour);
        }
    }
}

}  // namespace

void DrawStructureGrid(const World& world, const Structure& structure) {
    WorldContext* game = world.application;
    if (structure.simulating || !game || !game->BackSurface()) return;
    if (world.zoom < -1 || world.zoom > 1) return;
    Surface& surface = *game->BackSurface();
    const int32_t shift = world.zoom + 9;
    const int32_t g = 2048 >> shift;
    if (g <= 0) return;
    const int32_t x0 = (g - 1) & WrapNeg(world.camera.x);
    const int32_t y0 = (g - 1) & WrapNeg(world.camera.y);
    for (int32_t y = y0; y < surface.height; y += g)
        for (int32_t x = x0; x < surface.width; x += g) DarkenPixel(surface, x, y);

    // The train's line between the two banks, in the train modes only.
    if (world.mode == kModeTrain && structure.jointCount >= 2) {
        const Vec2 from = world.WorldToScreen(structure.joints[1].homePos);
        const Vec2 to = world.WorldToScreen(structure.joints[0].homePos);
        DarkenLine(surface, from.x, from.y, to.x, to.y);
    }
}

void TrailDrawnJoints(Structure& structure) {
    for (uint32_t i = 0; i < structure.jointCount; ++i) {
        Joint& j = structure.joints[i];
        const int32_t dx = WrapSub(j.pos.x, j.displayPos.x);
        const int32_t dy = WrapSub(j.pos.y, j.displayPos.y);
        if (dx > 128 || dx < -128) j.displayPos.x = WrapAdd(j.displayPos.x, dx >> 1);
        if (dy > 128 || dy < -128) j.displayPos.y = WrapAdd(j.displayPos.y, dy >> 1);
    }
}

void DrawStructureBeams(const World& world, Structure& structure) {
    Joint* joints = structure.joints;
    const uint32_t jointCount = structure.jointCount;
    // The lag runs even when nothing can be drawn, so it does not depend on
    // the art; during a run the run's ticks move it instead of the frames.
    if (!(world.run && world.run->Running())) TrailDrawnJoints(structure);
    WorldContext* game = world.application;
    Bitmap* spriteSheet = structure.spriteSheet;
    if (!game || !game->BackSurface() || !game->Tables() || !spriteSheet || spriteSheet->IsEmpty()) return;
    if (world.zoom < -1 || world.zoom > 1) return;   // the three zooms are the only views

    Surface& surface = *game->BackSurface();
    uint16_t* artPalette = spriteSheet->palette;
    const int32_t s = 2 - world.zoom;
    for (uint32_t i = 0; i < structure.beamCount; ++i) {
        const Beam& beam = structure.beams[i];
        if (beam.broken || beam.jointA >= jointCount || beam.jointB >= jointCount || beam.material > 2) continue;
        const Vec2 a = world.WorldToScreen(joints[beam.jointA].displayPos);
        const Vec2 b = world.WorldToScreen(joints[beam.jointB].displayPos);
        const Vec2 d = {WrapSub(b.x, a.x), WrapSub(b.y, a.y)};
        const int32_t len = game->Tables()->TableLength(d);
        if (len <= 0) continue;   // both ends on one point: no direction to draw along
        const Vec2 w = {WrapMul(d.x, 1 << s) / len, WrapMul(d.y, 1 << s) / len};
        const int32_t top = structure.materials[beam.material].textureTop;
        const int32_t bottom = structure.materials[beam.material].textureBottom;
        const int32_t span = 4 * (len - (len >> 1));

        spriteSheet->palette = structure.tintPalettes[TintLevel(beam.glow)];
        // The texture repeats along the beam: a beam whose texture would run
        // past the 128 texels of a row is drawn as pieces of 128 texels each,
        // so no texel is taken from beyond the row. Beams up to 64 screen
        // pixels are one piece, exactly as designed.
        for (int32_t from = 0; from < span; from += kTextureWidth) {
            const int32_t to = span - from > kTextureWidth ? from + kTextureWidth : span;
            const Vec2 p = {WrapAdd(a.x, (int32_t)((int64_t)d.x * from / span)),
                            WrapAdd(a.y, (int32_t)((int64_t)d.y * from / span))};
            const Vec2 q = {WrapAdd(a.x, (int32_t)((int64_t)d.x * to / span)),
                            WrapAdd(a.y, (int32_t)((int64_t)d.y * to / span))};
            const int32_t u = to - from;
            const PolygonVertex corners[4] = {
                {WrapSub(p.x, w.y), WrapAdd(p.y, w.x), 0, 0, top},
                {WrapAdd(p.x, w.y), WrapSub(p.y, w.x), 0, 0, bottom},
                {WrapAdd(q.x, w.y), WrapSub(q.y, w.x), 0, u, bottom},
                {WrapSub(q.x, w.y), WrapAdd(q.y, w.x), 0, u, top},
            };
            DrawTexturedPolygon(surface, TexturedSpan128, *spriteSheet, corners, 4);
        }
        spriteSheet->palette = artPalette;
    }
    DrawFirstBrokenMark(world, structure, surface, *game->Tables());
}

void DrawStructureJoints(const World& world, const Structure& structure) {
    const Bitmap* spriteSheet = structure.spriteSheet;
    if (!spriteSheet || spriteSheet->IsEmpty()) return;
    if (world.zoom < -1 || world.zoom > 1) return;
    const int32_t zoom = world.zoom;
    WorldContext* game = world.application;
    const LevelState* level = game ? game->Level() : nullptr;
    const uint32_t frame = level ? level->frameCounter : 0;
    // The ring blinks over the anchors of an empty level while the build tool
    // is chosen and no stroke holds a joint: 8 updates on, 8 off.
    const bool hint = !(world.stylusDown && world.selectedJoint != -1) && world.tool == 0 &&
                      structure.beamCount == 0 && (frame & 8) == 0;
    const Joint* joints = structure.joints;
    for (uint32_t i = 0; i < structure.anchorCount && i < structure.jointCount; ++i) {
        const Vec2 at = world.WorldToScreen(joints[i].displayPos);
        DrawSprite(*spriteSheet, zoom, at, kAnchor);
        if (hint) DrawSprite(*spriteSheet, zoom, at, kHintRing);
    }
    for (uint32_t i = structure.anchorCount; i < structure.jointCount; ++i) {
        if (joints[i].mass == 0) continue;   // no intact beam holds it
        DrawSprite(*spriteSheet, zoom, world.WorldToScreen(joints[i].displayPos), kFreeJoint);
    }
}
