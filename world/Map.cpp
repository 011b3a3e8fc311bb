// The level map: reading a level of a pack (record, directory, pictures,
// markers that seed the structure) and drawing its three depth layers.
#include "world/Map.h"

#include "base/Wrap32.h"
#include "files/FileReader.h"
#include "graphics/Bitmap.h"
#include "graphics/Blit.h"
#include "graphics/Rect.h"
#include "graphics/Surface.h"
#include "sim/MathTables.h"
#include "sim/Structure.h"
#include "world/LevelState.h"
#include "world/World.h"
#include "world/WorldContext.h"
#include "world/WorldObject.h"

namespace {
// Reads one level of a pack and paints it in layers. Load goes through the file in order, turns
// placement ids into positions in the bitmap list, loads those pictures, then takes the markers
// out of the placements and turns them into joints, water, target and frame lines. What remains is
// scenery, which farEnd and middleEnd cut into far, middle and front ranges. DrawBack, DrawMiddle
// and DrawFront paint one range each, in that order, with objects and beams between the last two
// as in TakePhotograph. A failed check in Load goes through Refuse, which empties the map.
enum PlacementKind {
    kBankMarker = 1,
    kAnchorMarker = 2,
    kWaterMarker = 3,
    kScenery = 4,
    kBackdrop = 5,
    kFrameTopLeft = 6,
    kFrameBottomRight = 7,
    kFrontMarker = 8,
    kTargetMarker = 9,
};

const int32_t kNameSize = 40;
const int32_t kTextSize = 256;
// reserved, name, backdrop, reserved, count, 3 limits, quake, two texts.
const int32_t kRecordSize = 4 + kNameSize + 4 + 4 + 4 + 12 + 4 + kTextSize + kTextSize;
const int32_t kPlacementSize = 12;
const int32_t kDirectoryEntrySize = 12;
const int32_t kVersionWithReserved = 103;
// From this version the value after the two texts is the level's briefing
// text id (0 for none); version 103 left it reserved and packs carry any
// value there, so it means nothing before 104.
const int32_t kVersionWithBriefingText = 104;

// World units are 512 to a pixel, so pixel 10 becomes 5120. The shift is done unsigned so that a
// wild or negative value from a pack wraps instead of being undefined.
inline int32_t Pixels(int32_t v) { return (int32_t)((uint32_t)v << 9); }
// A marker's centre: markers are 8 x 8 pictures.
inline Vec2 MarkerCentre(const Placement& p) { return Vec2{Pixels(WrapAdd(p.x, 4)), Pixels(WrapAdd(p.y, 4))}; }

void SetJointPosition(Joint& joint, Vec2 p) {
    joint.displayPos = joint.homePos = joint.pos = joint.forcePos = p;
}

// What the directory says about one entry of the bitmap list.
struct ListEntry {
    uint32_t id;
    int32_t kind;        // 0 while no directory entry has the id: scenery
    int64_t offset;      // from the start of the bitmap data
    int64_t size;
    uint8_t found;
};
}  // namespace

Map::Map(WorldContext* game, World* world) : game(game), world(world) {
    surface = game ? game->BackSurface() : nullptr;
    for (int32_t i = 0; i < 3; i++) {
        waterSprites[i] = new WaterSprite(world);
        if (waterSprites[i] && world) world->AddObject(waterSprites[i]);
    }
}

Map::~Map() {
    FreeLevel();
    for (int32_t i = 0; i < 3; i++) {
        delete waterSprites[i];
        waterSprites[i] = nullptr;
    }
}

void Map::FreeLevel() {
    for (int32_t i = 0; i < kMaxBitmaps; i++) {
        delete bitmaps[i];
        bitmaps[i] = nullptr;
    }
    bitmapCount = 0;
    // Only points at one of the bitmaps just deleted, so it is cleared and not deleted itself.
    background = nullptr;
    HeapFree(placements);
    placements = nullptr;
    placementCount = 0;
}

void Map::Log(const char* text) {
    if (game) game->Log(text);
}

bool Map::Refuse(const char* why) {
    Log(why);
    FreeLevel();
    if (world && world->structure) world->structure->Clear();
    return false;
}

// Closes the gap at k, which must be below placementCount. A layer end beyond k moves down with
// its entries: removing slot 3 turns an end of 5 into 4, while an end of 3 stays, since the entry
// sliding into slot 3 still starts the next layer.
void Map::RemovePlacement(uint32_t k) {
    for (uint32_t i = k; i + 1 < placementCount; i++) placements[i] = placements[i + 1];
    placementCount--;
    if (farEnd > k) farEnd--;
    if (middleEnd > k) middleEnd--;
}

bool Map::Load() {
    Log("Map::Load()");
    FreeLevel();

    Log("Map::Load");
    middleEnd = 0;
    Structure* structure = world ? world->structure : nullptr;
    if (!structure) return Refuse("Map::Load refused: no structure");
    FileReader reader(game);
    // The loader seeks, so only a loose file will do.
    if (!reader.Open(world->packName, false)) return Refuse("Map::Load refused: the pack does not open");
    if (reader.BytesLeft() < 8) return Refuse("Map::Load refused: no header");
    int32_t version = reader.ReadS32();
    int32_t levelCount = reader.ReadS32();
    placementCount = 0;
    int32_t backdropId = -1;
    int32_t level = game && game->Level() ? game->Level()->levelIndex : 0;
    if (levelCount < 0) return Refuse("Map::Load refused: negative level count");
    if (level < 0 || level >= levelCount) return Refuse("Map::Load refused: no such level");

    Log("Map::Load() reading map info");
    // The fixed part of a record: 584 bytes, or 588 from version 103 on. The placements that
    // follow it are checked separately once their count is known.
    int32_t recordSize = kRecordSize + (version >= kVersionWithReserved ? 4 : 0);
    for (int32_t i = 0; i < levelCount; i++) {
        // Every record is checked against what the file still holds, so a
        // damaged count can neither read past the end nor loop for long.
        if (reader.BytesLeft() < recordSize) return Refuse("Map::Load refused: a level record is cut short");
        // Records vary in length with their placement count, so the wanted level can be found only
        // by walking through the ones before it. The later ones are walked too, because the
        // directory starts after the last.
        bool current = i == level;
        reader.ReadS32();
        char name[kNameSize];
        reader.ReadBytes(name, kNameSize);
        int32_t backdrop = reader.ReadS32();
        reader.ReadS32();
        int32_t count = reader.ReadS32();
        int32_t limits[3];
        for (int32_t m = 0; m < 3; m++) limits[m] = reader.ReadS32();
        int32_t quake = reader.ReadS32();
        if (current) {
            backdropId = backdrop;
            for (int32_t m = 0; m < 3; m++) beamLimits[m] = limits[m];
            quakeAmplitude = quake;
            reader.ReadBytes(description, kTextSize);
            reader.ReadBytes(extraText, kTextSize);
            description[kTextSize - 1] = 0;
            extraText[kTextSize - 1] = 0;
            briefingText = 0;
        } else {
            char text[kTextSize];
            reader.ReadBytes(text, kTextSize);
            reader.ReadBytes(text, kTextSize);
        }
        if (version >= kVersionWithReserved) {
            int32_t trailing = reader.ReadS32();
            if (current && version >= kVersionWithBriefingText) briefingText = trailing;
        }
        // Dividing what is left avoids overflow in count * kPlacementSize, here and in the seek
        // below: with 120 bytes left, a count of 10 passes and 11 is refused.
        if (count < 0 || count > reader.BytesLeft() / kPlacementSize)
            return Refuse("Map::Load refused: placement count beyond the file");
        if (current) {
            if (count > 0) {
                placements = (Placement*)HeapAlloc((size_t)count * sizeof(Placement));
                if (!placements) return Refuse("Map::Load refused: no memory for the placements");
            }
            for (int32_t k = 0; k < count; k++) {
                placements[k].bitmap = (uint32_t)reader.ReadS32();
                placements[k].x = reader.ReadS32();
                placements[k].y = reader.ReadS32();
            }
            placementCount = (uint32_t)count;
        } else {
            // Size less BytesLeft is the current position, so this steps over the other level's
            // placements.
            reader.Seek(reader.Size() - reader.BytesLeft() + count * kPlacementSize);
        }
    }

    if (reader.BytesLeft() < 8) return Refuse("Map::Load refused: no directory");
    reader.ReadS32();
    int32_t directoryCount = reader.ReadS32();
    if (directoryCount < 0 || directoryCount > reader.BytesLeft() / kDirectoryEntrySize)
        return Refuse("Map::Load refused: directory count beyond the file");
    int32_t directoryStart = reader.Size() - reader.BytesLeft();
    int64_t dataStart = (int64_t)directoryStart + (int64_t)directoryCount * kDirectoryEntrySize;

    Log("Map::Load() creating bitmap index");
    ListEntry list[kMaxBitmaps];
    int32_t listCount = 0;
    int32_t firstPlacementEntry = 0;
    // The level's backdrop, when it has one, takes slot 0, which is where the background is
    // fetched from after loading.
    if (backdropId != -1) {
        list[listCount++] = ListEntry{(uint32_t)backdropId, 0, 0, 0, 0};
        firstPlacementEntry = 1;
    }
    for (uint32_t k = 0; k < placementCount; k++) {
        uint32_t id = placements[k].bitmap;
        bool seen = false;
        // The backdrop's own entry is not compared: a placement with its id
        // gets an entry of its own, as designed.
        for (int32_t j = firstPlacementEntry; j < listCount && !seen; j++) seen = list[j].id == id;
        if (seen) continue;
        if (listCount == kMaxBitmaps) return Refuse("Map::Load refused: more than 100 pictures");
        list[listCount++] = ListEntry{id, 0, 0, 0, 0};
    }
    // From here on, bitmap is a position in the list and no longer a file id. With backdrop 9 and
    // placements 4, 7, 4 the list is 9, 4, 7 and the placements become 1, 2, 1. The search needs
    // no bound because the loop above listed each placement's id.
    for (uint32_t k = 0; k < placementCount; k++) {
        int32_t j = 0;
        while (list[j].id != placements[k].bitmap) j++;
        placements[k].bitmap = (uint32_t)j;
    }

    // One pass over the directory: the first entry of each listed id.
    reader.Seek(directoryStart);
    int64_t offset = 0;
    for (int32_t e = 0; e < directoryCount; e++) {
        uint32_t id = (uint32_t)reader.ReadS32();
        int64_t size = reader.ReadS32();
        int32_t kind = reader.ReadS32();
        // The search goes on after a match, since the backdrop's id may stand in the list twice
        // and both entries need the same data.
        for (int32_t j = 0; j < listCount; j++) {
            if (list[j].found || list[j].id != id) continue;
            list[j].found = 1;
            list[j].kind = kind;
            list[j].offset = offset;
            list[j].size = size;
        }
        // Pictures lie one after another in directory order, so unlisted entries must advance the
        // offset too: sizes 100, 50 and 30 put the third picture at 150. The sum is 64-bit because
        // the sizes come unchecked from the file.
        offset += size;
    }

    Log("Map::Load() loading bitmaps");
    for (int32_t j = 0; j < listCount; j++) {
        // An id missing from the directory leaves a null bitmap and kind 0; its placements stay as
        // scenery, and DrawPlacements skips them.
        if (!list[j].found) continue;
        Bitmap* bitmap = new Bitmap(surface);
        bitmaps[j] = bitmap;
        if (!bitmap) continue;
        int64_t start = dataStart + list[j].offset;
        // A picture said to lie outside the file stays empty.
        if (list[j].offset < 0 || list[j].size <= 0 || start + list[j].size > reader.Size()) continue;
        reader.Seek((int32_t)start);
        bitmap->LoadFromStream(reader);
    }
    bitmapCount = (uint32_t)listCount;

    Log("Map::Load() adding bitmaps");
    // A default: a backdrop marker among the placements replaces it below.
    if (backdropId != -1) background = bitmaps[0];
    structure->Clear();
    // Joints 0 and 1 are kept for the banks and must exist before the anchors are appended.
    // Without bank markers they stay here, 10 and 20 pixels left of the origin.
    structure->AddJoint(Vec2{-5120, 0});
    structure->AddJoint(Vec2{-10240, 0});

    int32_t banks = 0;
    // Walking down from the end lets RemovePlacement shift only entries already looked at, so none
    // is skipped. It also means that, when a kind that sets a single value occurs twice, the one
    // earlier in the file wins.
    for (int32_t k = (int32_t)placementCount - 1; k >= 0; k--) {
        Placement p = placements[k];
        Bitmap* bitmap = bitmaps[p.bitmap];
        switch (list[p.bitmap].kind) {
        case kBankMarker:
            // Levels use two; later bank markers would name joints that may
            // not exist yet and are ignored.
            if (banks < 2 && (uint32_t)banks < structure->jointCount)
                SetJointPosition(structure->joints[banks], MarkerCentre(p));
            banks++;
            RemovePlacement((uint32_t)k);
            break;
        case kAnchorMarker:
            structure->AddJoint(MarkerCentre(p));
            RemovePlacement((uint32_t)k);
            break;
        case kWaterMarker:
            // This marker does two jobs: its height is the water line, and its place in the list
            // ends the far layer. A marker in slot 4 leaves slots 0 to 3 far, and what slides into
            // slot 4 is the first middle placement.
            waterLevel = Pixels(p.y);
            RemovePlacement((uint32_t)k);
            farEnd = (uint32_t)k;
            break;
        case kBackdrop:
            background = bitmap;
            RemovePlacement((uint32_t)k);
            break;
        case kFrameTopLeft:
            frameTopLeft = Vec2{Pixels(p.x), Pixels(p.y)};
            RemovePlacement((uint32_t)k);
            break;
        case kFrameBottomRight: {
            int32_t w = bitmap ? bitmap->width : 0;
            int32_t h = bitmap ? bitmap->height : 0;
            // The marker's far corner bounds the frame, so its picture's size is added; at x 600
            // with a width of 8 the edge is pixel 608. A missing picture counts as size 0.
            frameBottomRight = Vec2{Pixels(WrapAdd(p.x, w)), Pixels(WrapAdd(p.y, h))};
            RemovePlacement((uint32_t)k);
            break;
        }
        case kFrontMarker:
            // Set before the removal, which leaves it alone because the end is not beyond k.
            // Markers removed later from lower slots still pull it down.
            middleEnd = (uint32_t)k;
            RemovePlacement((uint32_t)k);
            break;
        case kTargetMarker:
            targetLevel = Pixels(p.y);
            RemovePlacement((uint32_t)k);
            break;
        default:
            break;   // scenery, also of kinds the game does not know
        }
    }

    Log("Map::Load() initialising joints");
    // Taken while the structure holds just the bank and anchor joints, so it must come after the
    // marker loop and before anything else adds a joint.
    structure->anchorCount = structure->jointCount;
    // The pack may list the banks in either order; the swap makes joint 0 the left one.
    if (structure->jointCount >= 2 && structure->joints[0].homePos.x > structure->joints[1].homePos.x) {
        Joint left = structure->joints[1];
        structure->joints[1] = structure->joints[0];
        structure->joints[0] = left;
    }
    PlaceWaterSprites();

    // Without a front marker middleEnd is still 0. Raising it to farEnd makes the middle layer
    // empty and keeps DrawFront from painting the far placements a second time.
    if (middleEnd < farEnd) middleEnd = farEnd;
    Log("Map::Load ends");
    reader.Close();
    // A level made of markers alone also gives false, but nothing is cleared then: joints, lines
    // and frame stay as loaded.
    return placementCount > 0;
}

void Map::PlaceWaterSprites() {
    for (int32_t i = 0; i < 3; i++) {
        if (waterSprites[i]) waterSprites[i]->Respawn();
    }
}

// Clamps the range, so callers may pass layer ends beyond the list. Positions and shake are in
// zoom 0 pixels and are scaled before the camera is taken off: x 100 becomes 50 in the half-size
// view and 200 in the double one, and the camera must already be in that scale.
void Map::DrawPlacements(int32_t from, int32_t to, Vec2 camera, Vec2 shake) {
    if (!world || !placements) return;
    if (from < 0) from = 0;
    if (to > (int32_t)placementCount) to = (int32_t)placementCount;
    for (int32_t i = from; i < to; i++) {
        const Placement& p = placements[i];
        if (p.bitmap >= bitmapCount || !bitmaps[p.bitmap]) continue;
        const Bitmap& b = *bitmaps[p.bitmap];
        int32_t x = WrapAdd(p.x, shake.x);
        int32_t y = WrapAdd(p.y, shake.y);
        // A pack may place a picture anywhere: positions wrap as on the target.
        if (world->zoom == 0)
            Blit(b, WrapSub(x, camera.x), WrapSub(y, camera.y), 0, 0, b.width, b.height);
        else if (world->zoom > 0)
            BlitHalf(b, WrapSub(x >> 1, camera.x), WrapSub(y >> 1, camera.y), 0, 0, b.width, b.height);
        else
            BlitDouble(b, WrapSub(WrapMul(2, x), camera.x), WrapSub(WrapMul(2, y), camera.y), 0, 0, b.width, b.height);
    }
}

void Map::DrawBackground() {
    // An empty picture has to stop here: with a width or height of 0 the loops below would never
    // advance.
    if (!surface || !background || background->IsEmpty()) return;
    int32_t w = background->width;
    int32_t h = background->height;
    for (int32_t x = 0; x < surface->width; x += w) {
        for (int32_t y = 0; y < surface->height; y += h) Blit(*background, x, y, 0, 0, w, h);
    }
}

void Map::DrawBack() {
    DrawBackground();
    if (!world) return;
    // The far layer moves half as fast as the rest when the view scrolls away from home.
    Vec2 parallax = {WrapAdd(world->homeCamera.x, world->camera.x) >> 1,
                     WrapAdd(world->homeCamera.y, world->camera.y) >> 1};
    // Compared while still unsigned, so a large farEnd cannot turn negative in the cast.
    uint32_t end = farEnd < placementCount ? farEnd : placementCount;
    DrawPlacements(0, (int32_t)end, parallax, Vec2{0, 0});
}

void Map::DrawMiddle() {
    if (!world) return;
    uint32_t end = middleEnd < placementCount ? middleEnd : placementCount;
    DrawPlacements((int32_t)farEnd, (int32_t)end, world->camera, Vec2{0, 0});
}

void Map::DrawFront() {
    if (!world || !surface) return;
    int32_t w = surface->width;
    int32_t h = surface->height;
    uint32_t frame = game && game->Level() ? game->Level()->frameCounter : 0;
    // The mask makes the bobbing repeat after 64 frames, stepping through table indices 0 to 1008
    // by 16.
    int32_t bob = game && game->Tables() ? game->Tables()->SineTable[(frame & 63) * 16] >> 9 : 0;
    int32_t y = WrapAdd(world->WorldToScreen(Vec2{0, waterLevel}).y, bob);
    // A fixed band centred on the surface: at a width of 800 it runs from -200 to 1000. It goes
    // down before the sprites and the foreground, which are painted over it.
    FillRect(*surface, w / 2 - 600, y, 1200, 100, surface->PackColour(64, 64, 192));

    for (int32_t i = 0; i < 3; i++) {
        if (waterSprites[i]) waterSprites[i]->DrawOnWater();
    }

    // The foreground shakes with the ground.
    Vec2 q = world->QuakeOffset();
    DrawPlacements((int32_t)middleEnd, (int32_t)placementCount, world->camera, Vec2{q.x >> 10, q.y >> 10});

    // Black bars hide what was drawn outside the playing area, so they come last. On a 640 x 480
    // surface with a frame from (40, 30) to (600, 450), the top and bottom bars are 640 x 30 and
    // the side bars 40 x 420.
    Vec2 t = world->WorldToScreen(frameTopLeft);
    Vec2 b = world->WorldToScreen(frameBottomRight);
    // The frame comes from the pack: its edges may lie anywhere.
    FillRectNamed(*surface, 0, 0, w, t.y, kBlack);
    FillRectNamed(*surface, 0, b.y, w, WrapSub(h, b.y), kBlack);
    FillRectNamed(*surface, 0, t.y, t.x, WrapSub(b.y, t.y), kBlack);
    FillRectNamed(*surface, b.x, t.y, WrapSub(w, b.x), WrapSub(b.y, t.y), kBlack);
}
