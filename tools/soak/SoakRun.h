// One level of the soak: a headless backend that plays the level through the
// real input path (portrait stylus messages into the shell) from a plan of
// steps, and reads the game's heap at the marks the plan sets.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/Point.h"
#include "platform/Backend.h"
#include "platform/VirtualClock.h"

struct SoakStep {
    enum Kind : uint8_t {
        kTap,
        kStroke,
        kWait,
        kCloseBriefing,   // taps the briefing's start label until the briefing is gone
        kAwaitPass,       // until the result panel says passed; the run ends after frames without
        kMark,            // heap figures and integrity check
        kQuit,            // the system's close request
    };
    Kind kind;
    Point a, b;
    int32_t frames;       // wait, await: how many
    std::string name;     // mark: what the figures are called
    int32_t level;        // the level the step belongs to
};

struct SoakMark {
    std::string name;
    int32_t level;
    int32_t frame;
    uint32_t bytesInUse;
    uint32_t beams;       // beams of the structure in play, 0 without a level
};

class SoakRun : public PlatformBackend {
public:
    // Restarts the heap's high-water mark, so that it tells this run's peak.
    SoakRun(const std::vector<SoakStep>& steps, int32_t frameLimit);

    uint32_t Ticks() override { return clock.Ticks(); }
    void Sleep(uint32_t ms) override { clock.Sleep(ms); }
    void* CreateWindow(uint32_t applicationId, const char* title) override;
    void DestroyWindow(void* window) override;
    bool TakeMessage(PlatformMessage* out) override;
    bool WaitMessage(PlatformMessage* out) override { return TakeMessage(out); }
    void Present(const uint16_t* portrait, int32_t pitchBytes) override;
    void FrameDone() override;

    int32_t Frames() const { return frame; }
    // Every step ran before the close; false when the frame limit or a level
    // that did not pass ended the run.
    bool Finished() const { return next >= steps.size() && !overrun && stuckLevel < 0; }
    // The level whose test did not pass in time, or -1.
    int32_t StuckLevel() const { return stuckLevel; }
    const std::vector<SoakMark>& Marks() const { return marks; }
    int32_t IntegrityChecks() const { return integrityChecks; }
    // Writes every frame's picture as shotDir/NNNNN.png; for looking at a run.
    std::string shotDir;

private:
    struct Timed {
        int32_t frame;
        PlatformMessage message;
    };
    void Stylus(PlatformMessageKind kind, Point p, int32_t at);
    // Runs steps until one leaves frames to wait.
    void Advance();
    bool BriefingShowing() const;
    bool ResultPassed() const;

    VirtualClock clock;
    std::vector<SoakStep> steps;
    size_t next = 0;
    std::deque<Timed> pending;
    std::vector<SoakMark> marks;
    int32_t frame = 0;
    int32_t resumeAt = 0;
    int32_t frameLimit;
    int32_t briefingTaps = 0;
    int32_t awaited = 0;
    int32_t stuckLevel = -1;
    int32_t integrityChecks = 0;
    bool closeRequested = false;
    bool overrun = false;
    bool windowOpen = false;
};
