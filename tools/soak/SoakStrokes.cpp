/*
 * Turns a saved reference structure into the screen strokes that build it. PlanReferenceStrokes
 * tries the level's start view and then the zoomed out one; for each, StrokesFor makes a throwaway
 * Game and World, reads the structure and lists its beams in a buildable order. The first view in
 * which AllReach accepts both ends of every stroke is kept.
 */
#include "tools/soak/SoakStrokes.h"

#include <cstring>
#include <set>

#include "files/FileReader.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "sim/Structure.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/World.h"

namespace {
const int32_t W = 320, H = 240;

// Clear of the edge zones (13 pixels, they only scroll), of the top bar's
// widgets (down to y 32) and of the material box at (275, 34), 32 x 32.
bool ReachesTheWorld(SoakPoint p) {
    // Leaves x from 13 to 306 and y from 34 to 226, less the material box with 2 pixels around it:
    // x 273 to 308, y 32 to 67.
    bool edge = p.x < 13 || p.x >= W - 13 || p.y < 13 || p.y >= H - 13;
    bool materialBox = p.x >= 275 - 2 && p.x < 275 + 32 + 2 && p.y >= 34 - 2 && p.y < 34 + 32 + 2;
    return !edge && p.y >= 2 + 30 + 2 && !materialBox;
}

bool StrokesFor(const char* dataDir, const std::string& reference, const char* pack, int32_t level, bool zoomedOut,
                std::vector<SoakStroke>* out, int32_t* beamLimits) {
    out->clear();
    Game* game = new Game;
    std::vector<uint16_t> pixels(W * H);
    game->surface->Setup(W, H, pixels.data(), 5, 6, 5);   // the view is centred on the real screen size
    game->SetBaseDirectory(dataDir);
    game->levelState = new LevelState(game);
    game->levelState->levelIndex = level;
    World* world = new World(game, std::strcmp(pack, "Towers.exp") == 0 ? 1 : 0, pack);
    if (zoomedOut) world->ZoomOut();
    for (int32_t m = 0; m < 3; m++) beamLimits[m] = world->map->beamLimits[m];
    Structure& s = *world->structure;
    // Taken from the level before the reference is read in. Joints below this number count as
    // standing from the start.
    uint32_t anchors = s.anchorCount;
    FileReader reader(nullptr);
    bool read = reader.Open(reference.c_str(), false) && s.Read(reader);
    reader.Close();
    if (read) {
        std::set<uint32_t> built;
        for (uint32_t i = 0; i < anchors; i++) built.insert(i);
        std::vector<bool> done(s.beamCount, false);
        // Sweeps the beams until a pass places none. With anchors 0 and 1 and beams 3-2 and 1-3,
        // the first pass places 1-3 and the second 3-2.
        for (bool progress = true; progress;) {
            progress = false;
            for (uint32_t b = 0; b < s.beamCount; b++) {
                if (done[b]) continue;
                uint32_t a = s.beams[b].jointA, c = s.beams[b].jointB;
                if (!built.count(a) && built.count(c)) std::swap(a, c);
                if (!built.count(a)) continue;
                Vec2 p = world->WorldToScreen(s.joints[a].homePos), q = world->WorldToScreen(s.joints[c].homePos);
                out->push_back({{p.x, p.y}, {q.x, q.y}, (int32_t)s.beams[b].material});
                built.insert(c);
                done[b] = true;
                progress = true;
            }
        }
        // Beams that no chain links to an anchor are never placed, and the whole reference is then
        // refused.
        if (out->size() != s.beamCount) read = false;
    }
    // The World was made on the Game, so it goes first.
    delete world;
    delete game;
    return read;
}

bool AllReach(const std::vector<SoakStroke>& strokes) {
    for (const SoakStroke& s : strokes) {
        if (!ReachesTheWorld(s.from) || !ReachesTheWorld(s.to)) return false;
    }
    return true;
}
}  // namespace

bool PlanReferenceStrokes(const char* dataDir, const char* referenceDir, const char* pack, int32_t level,
                          SoakLevelPlan* plan, std::string* why) {
    char name[256];
    World::StructureFileName(pack, level, name);
    std::string reference = std::string(referenceDir) + "/" + name;
    for (bool zoomedOut : {false, true}) {
        if (!StrokesFor(dataDir, reference, pack, level, zoomedOut, &plan->strokes, plan->beamLimits)) {
            *why = "cannot read the reference '" + reference + "'";
            return false;
        }
        plan->zoomedOut = zoomedOut;
        if (AllReach(plan->strokes)) return true;
    }
    *why = "the reference '" + reference + "' has a joint off the World in both views";
    return false;
}

int32_t StartMaterial(const SoakLevelPlan& plan, int32_t current) {
    // As the World does on a level's load.
    for (int32_t i = 0; i < 3; i++) {
        // Three looks cover the three materials. With limits 0, 0, 5 and current 0 it steps to 1,
        // then 2, and stays; with all limits 0 it comes back round to current.
        if (plan.beamLimits[current] == 0) current = (current + 1) % 3;
    }
    return current;
}
