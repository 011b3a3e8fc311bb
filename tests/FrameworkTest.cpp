// The framework's message loop and window procedure, driven by a scripted
// fake backend: messages before frames, no frames while inactive, key
// repeats dropped, close and quit through the destroy notice.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "platform/Backend.h"
#include "platform/Framework.h"

namespace {
// Hands out queued messages; "frame N" entries in the queue wait until N
// frames have run. WaitMessage takes the next message whatever its frame.
class FakeBackend : public PlatformBackend {
public:
    // Entries are released strictly from the front, so they must be added in ascending frame
    // order: one still waiting holds back everything behind it.
    struct Entry {
        int32_t frame;
        PlatformMessage m;
    };
    void Add(int32_t frame, PlatformMessageKind kind, int32_t x = 0, int32_t y = 0, uint8_t repeat = 0,
             uint8_t byPosition = 0) {
        PlatformMessage m = {};
        m.kind = kind;
        m.x = x;
        m.y = y;
        m.key = 65;
        m.repeat = repeat;
        m.byPosition = byPosition;
        queue.push_back({frame, m});
    }
    // Time stands still and Sleep returns at once, so a run depends only on the queue and the
    // frame count.
    uint32_t Ticks() override { return 0; }
    void Sleep(uint32_t) override {}
    // The fake's own address serves as a non-null window handle.
    void* CreateWindow(uint32_t, const char*) override { return this; }
    void DestroyWindow(void*) override { log += "[destroyed]"; }
    bool TakeMessage(PlatformMessage* out) override {
        if (queue.empty() || queue.front().frame > frames) return false;
        *out = queue.front().m;
        queue.pop_front();
        return true;
    }
    bool WaitMessage(PlatformMessage* out) override {
        waits++;
        // The tests queue everything before Run, so an empty queue here means that no message can
        // ever arrive.
        if (queue.empty()) return false;
        *out = queue.front().m;
        queue.pop_front();
        return true;
    }
    void Present(const uint16_t*, int32_t) override {}
    // Each finished frame raises the count that TakeMessage compares with, which releases the
    // entries queued for the next frame.
    void FrameDone() override { frames++; }

    std::deque<Entry> queue;
    int32_t frames = 0;
    int32_t waits = 0;
    // Written by both the backend and the framework under test, so one string shows the order of
    // calls across the two.
    std::string log;
};

// Logs one short mark per callback; only a stylus press adds its coordinates, and key codes are
// not recorded.
class RecordingFramework : public GameFramework {
public:
    RecordingFramework(FakeBackend* backend, int32_t framesBeforeQuit)
        : backend(backend), framesBeforeQuit(framesBeforeQuit) {}
    bool OnFrame() override {
        backend->log += "F";
        // Decremented before the test: 3 gives true, true, false, so three frames run. Starting
        // from -1 it moves away from zero, and the run must end some other way.
        return --framesBeforeQuit != 0;
    }
    void OnDestroy() override { backend->log += "[OnDestroy]"; }
    void OnActivate() override { backend->log += "A"; }
    void OnDeactivate() override { backend->log += "D"; }
    void OnKeyDown(int32_t) override { backend->log += "k"; }
    void OnKeyUp(int32_t) override { backend->log += "K"; }
    void OnStylusDown(int32_t x, int32_t y) override { backend->log += "d" + std::to_string(x) + "," + std::to_string(y); }
    void OnStylusMove(int32_t, int32_t) override { backend->log += "m"; }
    void OnStylusUp(int32_t, int32_t) override { backend->log += "u"; }

    // Not owned; it must outlive the framework, whose callbacks write to its log.
    FakeBackend* backend;
    int32_t framesBeforeQuit;
};

// Declared after the backend in each test, so it is destroyed first and the global pointer is
// cleared while the backend still exists.
struct Installed {
    explicit Installed(PlatformBackend* b) { SetPlatformBackend(b); }
    ~Installed() { SetPlatformBackend(nullptr); }
};
}

TEST(FrameworkTest, MessagesComeBeforeFramesAndFalseFromAFrameEndsTheLoop) {
    FakeBackend backend;
    Installed installed(&backend);
    backend.Add(0, kMessageStylusDown, 12, 34);
    backend.Add(0, kMessageStylusMove);
    backend.Add(1, kMessageStylusUp);
    backend.Add(1, kMessageKeyDown);
    backend.Add(1, kMessageKeyDown, 0, 0, 1);   // auto-repeat: dropped
    backend.Add(1, kMessageKeyUp);
    backend.Add(2, kMessageKeyDown, 0, 0, 0, 1);   // a key by its place...
    backend.Add(2, kMessageKeyDown, 0, 0, 1, 1);   // ...repeats
    RecordingFramework fw(&backend, 3);
    ASSERT_TRUE(fw.CreateFrameworkWindow());
    fw.Run();
    // Frame 0's messages give "d12,34m" before the first F. The next batch gives "ukK", its repeat
    // missing, while the repeat by position still arrives as the second k of "kk". The third F
    // returns false and starts the destroy calls.
    EXPECT_EQ(backend.log, "d12,34mFukKFkkF[OnDestroy][destroyed]");
    EXPECT_EQ(fw.window, nullptr);
}

TEST(FrameworkTest, NoFrameRunsWhileInactive) {
    FakeBackend backend;
    Installed installed(&backend);
    backend.Add(1, kMessageDeactivate);
    // Taken by the blocking wait, whatever frame they are queued for.
    backend.Add(99, kMessageStylusDown, 1, 2);
    backend.Add(99, kMessageActivate);
    RecordingFramework fw(&backend, 3);
    ASSERT_TRUE(fw.CreateFrameworkWindow());
    fw.Run();
    // The deactivation arrives after one frame. Two blocking waits then deliver the press, which
    // is still handled while inactive, and the activation; the remaining two frames follow.
    EXPECT_EQ(backend.log, "FDd1,2AFF[OnDestroy][destroyed]");
    EXPECT_EQ(backend.waits, 2);
}

TEST(FrameworkTest, CloseRequestTakesTheDestroyPath) {
    FakeBackend backend;
    Installed installed(&backend);
    backend.Add(2, kMessageClose);
    backend.Add(2, kMessageStylusDown);   // the quit message comes first: never seen
    RecordingFramework fw(&backend, -1);
    ASSERT_TRUE(fw.CreateFrameworkWindow());
    fw.Run();
    EXPECT_EQ(backend.log, "FF[OnDestroy][destroyed]");
}

TEST(FrameworkTest, AWaitThatCanNeverEndClosesTheWindow) {
    FakeBackend backend;
    Installed installed(&backend);
    backend.Add(0, kMessageDeactivate);
    RecordingFramework fw(&backend, -1);
    ASSERT_TRUE(fw.CreateFrameworkWindow());
    fw.Run();
    // No F appears: the deactivation comes before the first frame, and the failed wait goes
    // straight to the destroy calls.
    EXPECT_EQ(backend.log, "D[OnDestroy][destroyed]");
}

TEST(FrameworkTest, NoBackendNoWindow) {
    // Nothing is installed here, and the null pointer would be dereferenced if any callback ran.
    RecordingFramework fw(nullptr, 1);
    EXPECT_FALSE(fw.CreateFrameworkWindow());
}
