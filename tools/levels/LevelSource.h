// Human-readable level sources (the format content/README.md describes):
// parsed into plain records, checked, with every error as "file:line: reason".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Bitmap kinds of the pack directory that the sources can name.
enum LevelKind : int32_t {
    kKindBank = 1,
    kKindAnchor = 2,
    kKindWater = 3,
    kKindScenery = 4,
    kKindBackdrop = 5,
    kKindFrameTopLeft = 6,
    kKindFrameBottomRight = 7,
    kKindFront = 8,
    kKindTarget = 9,
};

struct SourcePicture {
    std::string name;
    std::string path;   // host path, already joined to the source's directory
    std::string file;   // the name as written, for the fallback picture directory
    int32_t kind;       // kKindScenery or kKindBackdrop
    std::string where;  // "file:line" of the declaration
};

struct SourcePlacement {
    int32_t marker;        // a marker kind, or 0 for a picture
    std::string picture;   // the picture's name when marker is 0
    int32_t x, y;          // pixels
    std::string label;     // bank and anchor markers may name their joint
    std::string where;
};

struct SourceJoint {
    std::string label;
    int32_t x, y;   // pixels
    std::string where;
};

struct SourceBeam {
    std::string a, b;
    int32_t material;
    std::string where;
};

struct SourceLevel {
    std::string name;
    std::string backdrop;   // picture name of the tiled backdrop, "" for none
    std::string description;
    std::string extraText;
    int32_t briefingText = 0;    // text id of the briefing in the language files, 0 for none
    std::string briefingWhere;   // "file:line" of the briefing directive
    int32_t beamLimits[3] = {0, 0, 0};
    int32_t quakeAmplitude = 0;
    std::vector<SourcePlacement> placements;
    std::vector<SourceJoint> joints;
    std::vector<SourceBeam> beams;
    std::string where;
};

struct LevelSources {
    std::vector<SourcePicture> pictures;
    std::vector<SourceLevel> levels;
};

// Reads one source file and appends its pictures and levels. On a malformed
// line returns false with error = "file:line: reason".
bool ParseLevelSource(const char* path, LevelSources* sources, std::string* error);

// Checks what needs every file read: picture names resolve, one name per
// picture, level limits. False with error = "file:line: reason".
bool CheckLevelSources(const LevelSources& sources, std::string* error);

// Pictures with a relative name that is not found beside their source are
// looked up by that name in directory instead (when it holds them).
void UsePictureDirectory(LevelSources* sources, const std::string& directory);

// Index of the named picture, or -1.
int32_t FindPicture(const LevelSources& sources, const std::string& name);
