// A level's reference structure as the stylus strokes a player would draw to
// build it: for the end-to-end tests and the soak, which play levels through
// the game's own input path. Worked out on a Game and World of their own, so
// the game that later receives the strokes is not touched.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Point.h"

// One beam: pressed at from, lifted at to (landscape surface pixels) with the
// material box on material.
struct ReferenceStroke {
    Point from, to;
    int32_t material;
};

struct ReferenceStrokeOptions {
    // For the view after one zoom-out, as a player does first on a level wider
    // than the screen (the view then centres on the anchors).
    bool zoomedOut = false;
    // Each beam drawn from its second end (jointB) whenever that end is built
    // already, else from its first; the plain plan prefers the first end.
    bool reversed = false;
    // The order a player draws in, anchors outward: the deck first (the beams
    // with both ends on the line between the two banks), then the rest; within
    // each, always the beam nearest an anchor (by its middle) that starts on a
    // joint already built. Otherwise passes over the beams in file order.
    bool playerOrder = false;
};

struct ReferenceStrokePlan {
    std::vector<ReferenceStroke> strokes;   // every stroke starts on a joint that already exists
    bool zoomedOut = false;                 // the strokes are for the view after one zoom-out
    int32_t beamLimits[3] = {};             // beams the level allows of each material
};

// Reads referenceDir/<Bridge|Tower|Suspension>N.grd (World::StructureFileName)
// over the level's anchors from dataDir's pack. The anchors count as built;
// each pass over the beams in file order draws every beam that has one end
// built, from that end, until a pass draws none (or, in the player's order,
// one beam at a time as above). False, with no strokes, when the reference
// cannot be read or some beam is never reached.
bool MakeReferenceStrokes(const char* dataDir, const char* referenceDir, const char* pack, int32_t level,
                          const ReferenceStrokeOptions& options, ReferenceStrokePlan* out);

// Whether a stroke end lands on the World: clear of the edge zones, which only
// scroll (13 pixels), of the top bar's widgets (down to y 32) and of the
// material box.
bool ReachesTheWorld(Point p);
bool AllReachTheWorld(const std::vector<ReferenceStroke>& strokes);

// The level's start view when every stroke end reaches the World there, else
// the view after one zoom-out (options.zoomedOut is chosen here; the rest is
// kept). False, with why, when the reference cannot be read or some stroke
// end is off the World in both views.
bool PlanReferenceStrokes(const char* dataDir, const char* referenceDir, const char* pack, int32_t level,
                          ReferenceStrokePlan* plan, std::string* why,
                          ReferenceStrokeOptions options = ReferenceStrokeOptions());
