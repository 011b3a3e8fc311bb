#include "game/ReferenceStrokes.h"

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
}  // namespace

bool MakeReferenceStrokes(const char* dataDir, const char* referenceDir, const char* pack, int32_t level,
                          const ReferenceStrokeOptions& options, ReferenceStrokePlan* out) {
    out->strokes.clear();
    out->zoomedOut = options.zoomedOut;
    Game* game = new Game;
    std::vector<uint16_t> pixels(W * H);
    game->surface->Setup(W, H, pixels.data(), 5, 6, 5);   // the view is centred on the real screen size
    game->SetBaseDirectory(dataDir);
    game->levelState = new LevelState(game);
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
        for (uint32_t i = 0; i < anchors; i++) built.insert(i);
        std::vector<bool> done(s.beamCount, false);
        for (bool progress = true; progress;) {
            progress = false;
            for (uint32_t b = 0; b < s.beamCount; b++) {
                if (done[b]) continue;
                uint32_t a = s.beams[b].jointA, c = s.beams[b].jointB;
                if (options.reversed ? built.count(c) != 0 : !built.count(a) && built.count(c)) std::swap(a, c);
                if (!built.count(a)) continue;
                Vec2 p = world->WorldToScreen(s.joints[a].homePos), q = world->WorldToScreen(s.joints[c].homePos);
                out->strokes.push_back({p, q, (int32_t)s.beams[b].material});
                built.insert(c);
                done[b] = true;
                progress = true;
            }
        }
        if (out->strokes.size() != s.beamCount) read = false;
    }
    if (!read) out->strokes.clear();
    delete world;
    delete game;
    return read;
}

bool ReachesTheWorld(Point p) {
    bool edge = p.x < 13 || p.x >= W - 13 || p.y < 13 || p.y >= H - 13;
    bool materialBox = p.x >= 275 - 2 && p.x < 275 + 32 + 2 && p.y >= 34 - 2 && p.y < 34 + 32 + 2;
    return !edge && p.y >= 2 + 30 + 2 && !materialBox;
}

bool AllReachTheWorld(const std::vector<ReferenceStroke>& strokes) {
    for (const ReferenceStroke& s : strokes) {
        if (!ReachesTheWorld(s.from) || !ReachesTheWorld(s.to)) return false;
    }
    return true;
}

bool PlanReferenceStrokes(const char* dataDir, const char* referenceDir, const char* pack, int32_t level,
                          ReferenceStrokePlan* plan, std::string* why, bool reversed) {
    std::string reference = ReferencePath(referenceDir, pack, level);
    for (bool zoomedOut : {false, true}) {
        ReferenceStrokeOptions options;
        options.zoomedOut = zoomedOut;
        options.reversed = reversed;
        if (!MakeReferenceStrokes(dataDir, referenceDir, pack, level, options, plan)) {
            *why = "cannot read the reference '" + reference + "'";
            return false;
        }
        if (AllReachTheWorld(plan->strokes)) return true;
    }
    *why = "the reference '" + reference + "' has a joint off the World in both views";
    return false;
}
