// Compiles parsed level sources into a level pack, and the reference
// structures of the levels into structure (.grd) files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Point.h"
#include "tools/levels/LevelSource.h"

class MathTables;

struct ReferenceBeam {
    uint32_t jointA, jointB;
    int32_t restLength;
    uint32_t material;
};

// A level's joints as the map makes them (anchors first, in the map's order)
// followed by the free joints and beams of its reference structure.
struct ReferenceStructure {
    std::vector<Vec2> joints;   // homePos, world units
    uint32_t anchorCount = 0;
    std::vector<ReferenceBeam> beams;
};

// Computes the anchors exactly as the level map creates them, then adds the
// reference joints (snapped and merged like the editor's) and beams. False
// with error = "file:line: reason" for a beam the game would refuse.
bool BuildReferenceStructure(const SourceLevel& level, const MathTables& math, ReferenceStructure* out,
                             std::string* error);

// Writes the structure block (version 1000) as a structure file.
bool WriteStructureFile(const char* path, const ReferenceStructure& structure);

// The first pack version whose level records carry a briefing text id (in
// the value version 103 added after the two texts).
const int32_t kPackVersionWithBriefing = 104;

// Encodes every picture the levels use and writes the pack. version is 102,
// 103 or 104; a level naming a briefing text needs 104. False with error =
// "file:line: reason" (an unreadable picture names the line that declared it).
bool WriteLevelPack(const LevelSources& sources, const char* path, int32_t version, std::string* error);
