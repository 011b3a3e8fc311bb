/*
 * Plans strokes by building a private Game and World for the level, reading the reference
 * structure over the level's own, and walking its beams outward from the anchors so that each
 * stroke starts on a joint already built. PlanReferenceStrokes drives this: it makes the plan for
 * the start view, checks that its ends land on the World, and tries again zoomed out if they do
 * not. Stroke ends are screen pixels, so a plan holds only for the view it was made in.
 */
#include "game/ReferenceStrokes.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "files/FileReader.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "sim/Structure.h"
#include "world/GamePacks.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/World.h"

namespace {
const int32_t W = 320, H = 240;

std::string ReferencePath(const char* referenceDir, const char* pack, int32_t level) {
    char name[256];
    World::StructureFileName(pack, level, name);
    return std::string(referenceDir) + "/" + name;
}

// Whether a point lies on the deck line: the straight line between the two
// banks (joints 0 and 1), within a pixel and no further out than the banks.
bool OnDeckLine(const Structure& s, Vec2 p) {
    // Positions are divided by 512 to get pixels. along is the distance from bank 0 measured on
    // the line, across the distance to its side: with banks at (0, 0) and (100, 0), the point (50,
    // 1) is on the line and (102, 0) is not.
    const double ax = s.joints[0].homePos.x / 512.0, ay = s.joints[0].homePos.y / 512.0;
    const double dx = s.joints[1].homePos.x / 512.0 - ax, dy = s.joints[1].homePos.y / 512.0 - ay;
    const double px = p.x / 512.0 - ax, py = p.y / 512.0 - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Banks less than a pixel apart give no usable direction, and the division below could be by
    // zero.
    if (length < 1) return false;
    const double along = (px * dx + py * dy) / length, across = (px * dy - py * dx) / length;
    return std::fabs(across) <= 1 && along >= -1 && along <= length + 1;
}

// Pixels from (x, y) in world units to the nearest of the level's anchors.
double DistanceToAnchors(const Structure& s, uint32_t anchors, double x, double y) {
    // Without anchors this value is returned unchanged, so all beams are equally far.
    double nearest = 1e30;
    for (uint32_t i = 0; i < anchors; i++) {
        const double dx = (s.joints[i].homePos.x - x) / 512, dy = (s.joints[i].homePos.y - y) / 512;
        nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
    }
    return nearest;
}
}  // namespace

bool MakeReferenceStrokes(const char* dataDir, const char* referenceDir, const char* pack, int32_t level,
                          const ReferenceStrokeOptions& options, ReferenceStrokePlan* out) {
    out->strokes.clear();
    out->zoomedOut = options.zoomedOut;
    Game* game = new Game;
    std::vector<uint16_t> pixels(W * H);
    // The surface draws into pixels, which outlives it because the Game is deleted before this
    // function returns.
    game->surface->Setup(W, H, pixels.data(), 5, 6, 5);   // the view is centred on the real screen size
    game->SetBaseDirectory(dataDir);
    game->levelState = new LevelState(game);
    // Set before the World is made, so that the World comes up on this level.
    game->levelState->levelIndex = level;
    GameMode mode = kModeTrain;
    ModeOfPack(pack, &mode);
    World* world = new World(game, mode, pack);
    if (options.zoomedOut) world->ZoomOut();
    for (int32_t m = 0; m < 3; m++) out->beamLimits[m] = world->map->beamLimits[m];
    Structure& s = *world->structure;
    // The level's own anchors, counted before the reference takes the structure's place.
    uint32_t anchors = s.anchorCount;
    FileReader reader(nullptr);
    bool read = reader.Open(ReferencePath(referenceDir, pack, level).c_str(), false) && s.Read(reader);
    reader.Close();
    if (read) {
        std::set<uint32_t> built;
        // The anchors are the first joints, 0 to anchors - 1, and the reference is expected to
        // keep them there.
        for (uint32_t i = 0; i < anchors; i++) built.insert(i);
        std::vector<bool> done(s.beamCount, false);
        auto draw = [&](uint32_t b) {
            uint32_t a = s.beams[b].jointA, c = s.beams[b].jointB;
            // Reads as: when reversed, start from jointB if it is built; otherwise start from
            // jointB only if jointA is not. A beam with both ends built is thus drawn from jointA
            // in the plain plan and from jointB in the reversed one.
            if (options.reversed ? built.count(c) != 0 : !built.count(a) && built.count(c)) std::swap(a, c);
            Vec2 p = world->WorldToScreen(s.joints[a].homePos), q = world->WorldToScreen(s.joints[c].homePos);
            out->strokes.push_back({p, q, (int32_t)s.beams[b].material});
            // Only the far end is new; startsBuilt has made sure that the near one is built.
            built.insert(c);
            done[b] = true;
        };
        auto startsBuilt = [&](uint32_t b) {
            return built.count(s.beams[b].jointA) != 0 || built.count(s.beams[b].jointB) != 0;
        };
        if (options.playerOrder) {
            std::vector<bool> deck(s.beamCount);
            std::vector<double> reach(s.beamCount);
            for (uint32_t b = 0; b < s.beamCount; b++) {
                const Vec2 p = s.joints[s.beams[b].jointA].homePos, q = s.joints[s.beams[b].jointB].homePos;
                // OnDeckLine reads joints 0 and 1 as the banks, hence the test for two anchors.
                deck[b] = anchors >= 2 && OnDeckLine(s, p) && OnDeckLine(s, q);
                reach[b] = DistanceToAnchors(s, anchors, (p.x + (double)q.x) / 2, (p.y + (double)q.y) / 2);
            }
            // Each round draws one beam and looks at all of them again, because the new joint may
            // bring a better one within reach. A deck beam 200 pixels out goes before another beam
            // 10 pixels out; on a full tie the lower index stays.
            for (uint32_t n = 0; n < s.beamCount; n++) {
                int64_t best = -1;
                for (uint32_t b = 0; b < s.beamCount; b++) {
                    if (done[b] || !startsBuilt(b)) continue;
                    if (best < 0 || deck[b] > deck[best] || (deck[b] == deck[best] && reach[b] < reach[best])) best = b;
                }
                if (best < 0) break;
                draw((uint32_t)best);
            }
        } else {
            // A joint built in a pass counts at once for later beams of that pass; earlier beams
            // wait for the next. With anchors 0 and 1, beam 0 from joint 5 to 6 and beam 1 from 0
            // to 5, the first pass draws beam 1, the second beam 0, and the third draws nothing
            // and ends the loop.
            for (bool progress = true; progress;) {
                progress = false;
                for (uint32_t b = 0; b < s.beamCount; b++) {
                    if (done[b] || !startsBuilt(b)) continue;
                    draw(b);
                    progress = true;
                }
            }
        }
        // A beam not joined to the anchors through other beams is never drawn, and a partial plan
        // counts as failure.
        if (out->strokes.size() != s.beamCount) read = false;
    }
    if (!read) out->strokes.clear();
    // The World was made on the Game, so it goes first.
    delete world;
    delete game;
    return read;
}

// On the 320 x 240 surface this leaves x from 13 to 306 and y from 34 to 226, less the material
// box with its 2 pixel margin, x 273 to 308 and y 32 to 67.
bool ReachesTheWorld(Point p) {
    bool edge = p.x < 13 || p.x >= W - 13 || p.y < 13 || p.y >= H - 13;
    bool materialBox = p.x >= 275 - 2 && p.x < 275 + 32 + 2 && p.y >= 34 - 2 && p.y < 34 + 32 + 2;
    return !edge && p.y >= 2 + 30 + 2 && !materialBox;
}

// True for an empty list, so a reference without beams passes in the first view.
bool AllReachTheWorld(const std::vector<ReferenceStroke>& strokes) {
    for (const ReferenceStroke& s : strokes) {
        if (!ReachesTheWorld(s.from) || !ReachesTheWorld(s.to)) return false;
    }
    return true;
}

bool PlanReferenceStrokes(const char* dataDir, const char* referenceDir, const char* pack, int32_t level,
                          ReferenceStrokePlan* plan, std::string* why, ReferenceStrokeOptions options) {
    std::string reference = ReferencePath(referenceDir, pack, level);
    for (bool zoomedOut : {false, true}) {
        options.zoomedOut = zoomedOut;
        // A failed read ends the search at once, since the reference is the same file for both
        // views.
        if (!MakeReferenceStrokes(dataDir, referenceDir, pack, level, options, plan)) {
            *why = "cannot read the reference '" + reference + "'";
            return false;
        }
        if (AllReachTheWorld(plan->strokes)) return true;
    }
    *why = "the reference '" + reference + "' has a joint off the World in both views";
    return false;
}
