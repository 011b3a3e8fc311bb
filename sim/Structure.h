// The player's construction: fixed tables of joints (mass points) and beams
// (springs), the three materials, the counters of the test run, and the art
// it is drawn with. Positions are world units (1/512 pixel at zoom 0).
#pragma once
#include <cstdint>

#include "base/Heap.h"
#include "base/Point.h"
#include "sim/BeamPack.h"

class SimContext;
class Bitmap;
class FileReader;
class FileWriter;

struct Joint {
    Vec2 displayPos;   // drawn position; follows pos with a lag
    Vec2 homePos;      // where the player put it; every reset starts from it
    Vec2 pos;
    Vec2 forcePos;     // pos at the start of the current physics step
    Vec2 vel;          // 1/512 world unit per step
    int32_t mass;      // sum of the weights of the intact beams ending here
};

struct Beam {
    uint32_t jointA;
    uint32_t jointB;
    int32_t restLength;    // 1/32 pixel
    int32_t stress;        // mean absolute extension over the last evaluation
    int32_t strainSum;
    int32_t peakPercent;
    int32_t glow;
    uint8_t broken;
    uint8_t creaking;
    uint32_t material;
    int32_t weight;
};

// The sounds the run owes since they were last taken: the structure only
// reports them, whoever runs the steps plays them.
struct StructureSounds {
    int32_t cracks;
    int32_t creaks;
    int32_t releases;
};

struct Material {
    int32_t maxLength;      // pixels
    int32_t textureTop;     // sprite-sheet rows of the beam texture
    int32_t textureBottom;
    int32_t weightFactor;
    uint8_t compressible;   // 0 for the cable: it only pulls
};

class Structure : public HeapObject {
public:
    static const int32_t kMaxJoints = 300;
    static const int32_t kMaxBeams = 200;
    static const int32_t kStructureVersion = 1000;

    // game may be nullptr (tools): no sprite sheet, no distances, no weights.
    explicit Structure(SimContext* game);
    ~Structure();

    // Model.
    void Clear();
    static Vec2 Snap(Vec2 p);
    int32_t FindJoint(Vec2 p) const;
    // (0, 0) for an index outside the joints in use.
    Vec2 JointPosition(int32_t index) const {
        return (index >= 0 && (uint32_t)index < jointCount) ? joints[index].pos : Vec2{0, 0};
    }
    // The joint within 4 pixels of the snapped point, or a new one there;
    // -1 when all 300 slots are in use (callers treat it as a failure).
    int32_t AddJoint(Vec2 p);
    bool AddBeam(int32_t a, int32_t b, int32_t material);
    void MoveJoint(int32_t index, Vec2 p);
    // The one order a drawn beam keeps its ends in, whichever way its stroke
    // went: the end further left first, on equal x the higher one (smaller y).
    // The step's rounding is not symmetric in the two ends, so without it
    // the same drawing could pass one way and fail the other.
    static bool EndsInOrder(Vec2 first, Vec2 second) {
        return first.x < second.x || (first.x == second.x && first.y <= second.y);
    }
    // Restores that order for every beam ending at a joint that moved; the
    // caller updates the rest lengths after it.
    void OrderBeamEndsAt(int32_t joint);
    void RemoveBeam(int32_t index);
    // Anchors and indices outside the table are left alone.
    void RemoveJoint(int32_t index);
    void RemoveOrphans();
    int32_t FindBeam(Vec2 p) const;
    int32_t CountBeams(int32_t material) const;
    void Bounds(int32_t* minX, int32_t* minY, int32_t* maxX, int32_t* maxY) const;
    Vec2 BoundsCentre() const;
    void UpdateRestLengths();
    void UpdateWeights();
    void Reset();
    // Code that writes beams, joints' masses or the counts directly instead
    // of through the methods above calls this before the next Step.
    void BeamsChanged() { pack.current = 0; }

    // Pixel distance of two world points: TableLength of the differences >> 9.
    int32_t PixelDistance(Vec2 a, Vec2 b) const;
    // Distance in pixels from point p to the segment a-b (all in pixels) by
    // 64 samples; 9999 when far or when every sample was skipped.
    int32_t SegmentDistance(Vec2 p, Vec2 a, Vec2 b) const;

    // Test run: physics step and stress.
    void StartTest();
    // Step is the fast form of StepReference: the same results bit for bit.
    void Step();
    void StepReference();
    void BreakOverlong();
    void Evaluate();

    // The structure block of structure files and saved games. Read refuses a
    // damaged block (false) and leaves the structure as the level made it.
    bool Read(FileReader& reader);
    void Write(FileWriter& writer) const;

    SimContext* game;
    Material materials[3];
    Joint joints[kMaxJoints];
    Beam beams[kMaxBeams];
    uint32_t jointCount = 0;
    uint32_t anchorCount = 0;
    uint32_t beamCount = 0;
    uint8_t simulating = 0;
    Bitmap* spriteSheet = nullptr;   // "Beamset.tga", owned
    uint16_t tintPalettes[16][256];
    int32_t stepCount = 0;
    int32_t evalSteps = 0;
    int32_t bestAverage = 0;
    int32_t lowestPeak = 0;
    int32_t highestPercent = 0;
    int32_t wind = 0;
    int32_t lastCreakStep = 0;
    int32_t windRamp = 0;
    // The level's ground shaking, set by whoever runs the steps (0: none).
    int32_t quakeAmplitude = 0;
    BeamPack pack;   // the step's own copy; see BeamsChanged
    StructureSounds sounds = {0, 0, 0};
};
