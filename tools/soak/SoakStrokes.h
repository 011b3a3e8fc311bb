// The strokes that build a level's reference structure with the build tool,
// worked out on a World of its own before the game runs, so that the game's
// heap figures are not disturbed by the planning.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SoakPoint {
    int32_t x, y;   // landscape surface pixels
};

struct SoakStroke {
    SoakPoint from, to;
    int32_t material;
};

struct SoakLevelPlan {
    std::vector<SoakStroke> strokes;   // every stroke starts on a joint that already exists
    bool zoomedOut = false;            // the strokes are for the view after one zoom-out
    int32_t beamLimits[3] = {};        // beams the level allows of each material
};

// The material the box shows once the level has loaded with the box on
// current: the first the level allows, looking upward from current.
int32_t StartMaterial(const SoakLevelPlan& plan, int32_t current);

// Reads referenceDir/<Bridge|Tower|Suspension>N.grd for the level. Uses the
// level's start view when every stroke end reaches the World there, else the
// view after one zoom-out. False, with why, when the reference cannot be read
// or some stroke end is off the World in both views.
bool PlanReferenceStrokes(const char* dataDir, const char* referenceDir, const char* pack, int32_t level,
                          SoakLevelPlan* plan, std::string* why);
