// Jumps on a test run's timeline, for the jump benchmarks on the desktop
// (bench/RunJumpBench.cpp) and in WebAssembly (bench/web/RunJumpMain.cpp).
//
// A JumpRun loads a level from the game's data, puts a structure over it,
// runs the whole timeline once so that every keyframe the store has room for
// is kept, and finds the worst tick to jump to: the one with the most ticks
// to replay after the keyframe it restores. Before anything is timed it runs
// the timeline again plainly and checks that a jump to that tick lands on the
// very state the plain run had there.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Game;
class World;

struct JumpCase {
    enum Build : uint8_t {
        kReference,      // the level's shipped reference structure
        kFullTrestle,    // 300 joints, 200 beams: a deck 3,200 pixels long with the train on it
        kFullTruss,      // 300 joints, 200 beams: the 2-row truss of the physics benchmark, no train
    };
    const char* id;      // one word, for reports
    const char* title;   // for the summary table
    const char* pack;
    int32_t level;
    Build build;
};

constexpr int32_t kJumpCaseCount = 5;
extern const JumpCase kJumpCases[kJumpCaseCount];
// The case of that id; nullptr when there is none.
const JumpCase* FindJumpCase(const char* id);

struct JumpFigures {
    int32_t endTick = 0;         // the timeline's last tick
    int32_t worstTick = 0;       // the tick a jump costs most to reach
    int32_t keyframeTick = 0;    // the keyframe a jump there restores
    int32_t replayTicks = 0;     // worstTick - keyframeTick
    int32_t interval = 0;        // ticks between keyframes
    int32_t keptKeyframes = 0;
    uint32_t keyframeBytes = 0;  // one keyframe as the store is sized: room for every object
    uint32_t capacity = 0;       // bytes of the store
    uint32_t used = 0;           // bytes the kept keyframes take
    const char* verdict = "";    // "passed", "failed" or "undecided" (timed out)
    uint32_t heapPeak = 0;       // the game heap's peak over what was in use before the run was made
};

class JumpRun {
public:
    // data: the game's data directory; references: the reference structures.
    JumpRun(const JumpCase& c, const std::string& data, const std::string& references);
    ~JumpRun();
    JumpRun(const JumpRun&) = delete;
    JumpRun& operator=(const JumpRun&) = delete;

    // Empty when the run is ready to be jumped on, else what went wrong.
    const std::string& Problem() const { return problem; }
    // Jumps to tick and carries the jump on, as the next frames would, until
    // it is done; false when it did not land on that tick.
    bool JumpAndWait(int32_t tick);
    const JumpFigures& Figures() const { return figures; }

    Game* game = nullptr;
    World* world = nullptr;

private:
    bool Load(const JumpCase& c, const std::string& data, const std::string& references);
    bool RunTheTimeline();
    void FindTheWorstTick();
    bool JumpLandsOnThePlainRun();
    std::vector<int32_t> Snapshot() const;

    JumpCase::Build build;
    JumpFigures figures;
    std::string problem;
    std::vector<uint16_t> pixels;
};
