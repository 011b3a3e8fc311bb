// The run controls as a player uses them: the run keys, the strip's buttons,
// taps and drags on its timeline, all through the shell's input path over a
// real bridge level with its reference structure. Wherever a control lands,
// the run is in the plain run's state at that tick; keys and taps with no run
// or under a menu change nothing; jumps and the pause are silent and fast
// forward thins the sounds; and a run the heap has no room to rewind plays
// on to its verdict and says once that it cannot go back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/Heap.h"
#include "base/Log.h"
#include "base/Ticks.h"
#include "files/TextIds.h"
#include "game/Game.h"
#include "game/GameShell.h"
#include "platform/InstallPath.h"
#include "platform/KeyPositions.h"
#include "platform/Keys.h"
#include "platform/PortraitView.h"
#include "platform/UserDir.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/ingame/BridgeScreen.h"
#include "screens/ingame/RunStrip.h"
#include "sim/Structure.h"
#include "tests/CapturedLog.h"
#include "tests/ScratchDirectory.h"
#include "tests/ShellStylus.h"
#include "ui/HintLabel.h"
#include "ui/ScreenManager.h"
#include "ui/Widget.h"
#include "world/RunDump.h"
#include "world/RunKeyframes.h"
#include "world/RunWatch.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;
const char* kPack = "Bridges.exp";

// The effects: what a run's ticks play, and the applause of the result panel.
const int32_t kCrack = 1, kCreak = 2, kRelease = 3, kApplause = 4, kWhistle = 5, kChuff = 6, kSplash = 7;
const int32_t kRunEffects[] = {kCrack, kCreak, kRelease, kWhistle, kChuff, kSplash};
const int32_t kEffectSlots = 8;   // effect 0 (a beam built) to 7

// The pause menu's load and quit items on the bridge screen.
const int32_t kLoadItem = 7;
const int32_t kQuitItem = 4;

// Landscape points of the in-game controls: the briefing's start label, the
// test (and stop) button, and the strip's buttons, speed and timeline.
const Point kBriefingStart = {296 - 2, 186 + 8};
const Point kTestButton = {100, 2 + 11};
const int32_t kStripY = RunStrip::kTop + RunStrip::kHeight / 2;
Point StripButton(int32_t button) {
    return {RunStrip::kLeft + button * (RunStrip::kButtonWidth + 1) + RunStrip::kButtonWidth / 2, kStripY};
}
const Point kSpeedButton = {RunStrip::kSpeedLeft + RunStrip::kSpeedWidth / 2, kStripY};
const int32_t kTimelineFirst = RunStrip::kTimelineLeft;
const int32_t kTimelineLast = RunStrip::kTimelineLeft + RunStrip::kTimelineWidth - 1;
Point Timeline(int32_t x) { return {x, kStripY}; }
// Every point of the strip that does something during a run.
std::vector<Point> StripPoints() {
    std::vector<Point> points;
    for (int32_t b = 0; b < RunStrip::kButtonCount; b++) points.push_back(StripButton(b));
    points.push_back(kSpeedButton);
    for (int32_t x : {kTimelineFirst, (kTimelineFirst + kTimelineLast) / 2, kTimelineLast})
        points.push_back(Timeline(x));
    return points;
}
const int32_t kRunKeys[] = {kKeySpace, '.', ',', '0', '1', '2', '3', '4', kKeyLeft, kKeyRight, kKeyHome};

// The plain run (no control touched) at one tick.
struct PlainTick {
    std::string dump;     // joints, beams and train, as a script's dump line writes them
    RunState state;
    int32_t verdictTick;
    int32_t runObjects;   // smoke and passengers the run spawned
    uint32_t effects[kEffectSlots];   // effects played from the run's start up to this tick
};

std::string Dump(const World* world) {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    WriteRunDump(out, world, world && world->run ? world->run->tick : 0);
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
}

int32_t RunObjects(const World* world) {
    int32_t n = 0;
    for (int32_t i = 0; i < world->objects->count; i++) n += world->objects->items[i]->FromRun() ? 1 : 0;
    return n;
}

// Takes nearly all of the game heap, leaving only holes of kHole bytes with
// blocks in use between them: room for the small objects a frame makes,
// none for a run's keyframes. Everything goes back when it is destroyed.
class HeapFiller {
public:
    static constexpr size_t kHole = 16 * 1024;
    static constexpr int32_t kHoles = 16;

    HeapFiller() {
        std::vector<void*> holeSized;
        while (void* p = HeapAlloc(kHole)) holeSized.push_back(p);
        for (size_t size = kHole / 2; size >= 8; size /= 2)
            while (void* p = HeapAlloc(size)) blocks.push_back(p);
        std::sort(holeSized.begin(), holeSized.end());
        for (size_t i = 0; i < holeSized.size(); i++) {
            if (i % 2 == 0 && i / 2 < (size_t)kHoles) {
                HeapFree(holeSized[i]);
            } else {
                blocks.push_back(holeSized[i]);
            }
        }
    }
    ~HeapFiller() { Release(); }
    void Release() {
        for (void* p : blocks) HeapFree(p);
        blocks.clear();
    }

private:
    std::vector<void*> blocks;
};

// What the controls could touch: the structure and the run, the watch, the
// building state, the screens and the sounds.
struct Snapshot {
    std::string dump;
    uint32_t joints, beams;
    bool simulating;
    int32_t started, tick, speed, paused, target, seen;
    int32_t tool, material, zoom, cameraX, cameraY, stylusDown;
    int32_t briefing, page, menu, screensOver;
    std::vector<uint32_t> effects;

    std::string Describe() const {
        std::ostringstream s;
        s << "joints " << joints << " beams " << beams << " simulating " << simulating << " started " << started
          << " tick " << tick << " speed " << speed << " paused " << paused << " target " << target << " seen " << seen
          << " tool " << tool << " material " << material << " zoom " << zoom << " camera " << cameraX << ","
          << cameraY << " stylus " << stylusDown << " briefing " << briefing << "/" << page << " menu " << menu
          << " screens " << screensOver << " effects";
        for (uint32_t e : effects) s << " " << e;
        return s.str();
    }
    bool operator==(const Snapshot& o) const { return dump == o.dump && Describe() == o.Describe(); }
};

// A level started as the --pack and --level options start one, with the
// reference structure in the player's structure file, driven frame by frame
// through the shell with keys, taps and strokes as the platform sends them.
class RunControlsTest : public ::testing::Test {
public:
    void TearDown() override { Close(); }

    // withoutBeam: a beam of the reference taken out before the run (-1: none).
    void Open(int32_t level = 0, bool withTrain = true, int32_t withoutBeam = -1) {
        char name[256];
        World::StructureFileName(kPack, level, name);
        std::filesystem::copy_file(kBuild + "/content/reference/" + name, dir.Path(name),
                                   std::filesystem::copy_options::overwrite_existing);
        start = {kPack, kModeTrain, level};
        SetPlatformBackend(&backend);
        SetInstallPathOverride((kBuild + "/data").c_str());
        SetUserDirectory(dir.Path().c_str());
        shell = new GameShell;
        shell->applicationId = GameShell::kApplicationId;
        shell->levelStart = &start;
        ASSERT_TRUE(shell->StartUp()) << shell->startError;
        ASSERT_NE(gGame, nullptr);
        delete gGame->log;
        gGame->log = new Log(new CapturedLog(&logged));
        gGame->log->Open("Log.txt");
        w = gGame->world;
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->LoadStructureFile());
        if (withoutBeam >= 0) {
            w->structure->RemoveBeam(withoutBeam);
            w->structure->RemoveOrphans();
            w->structure->BeamsChanged();
        }
        if (!withTrain) {
            // A train level whose train could not be made: its run never decides.
            delete w->train;
            w->train = nullptr;
        }
        w->OnResetSimulation();
        w->screen->Refresh();
        Frames(3);
    }

    void Close() {
        if (!shell) return;
        if (gGame) {
            delete gGame->world;
            gGame->world = nullptr;
        }
        shell->OnDestroy();
        delete shell;
        shell = nullptr;
        w = nullptr;
        SetUserDirectory(nullptr);
        SetInstallPathOverride(nullptr);
        SetPlatformBackend(nullptr);
        ProgramHeap().CheckIntegrity();
    }

    // ---- The player's side

    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; i++) shell->OnFrame();
    }
    void Key(int32_t key, int32_t times = 1) {
        for (int32_t i = 0; i < times; i++) shell->OnKeyDown(key);
    }
    void Down(Point p) { ShellStylusDown(shell, p); }
    void Move(Point p) { ShellStylusMove(shell, p); }
    void Up(Point p) { ShellStylusUp(shell, p); }
    // A quick tap on the strip: down and up between two frames.
    void Tap(Point p) {
        Down(p);
        Up(p);
    }
    // A tap on a widget as a hand makes it, over a few frames.
    void Press(Point p) {
        Down(p);
        Frames(1);
        Up(p);
        Frames(2);
    }
    void PressWidget(int32_t id) {
        const WidgetList& list = screen()->widgets;
        for (int32_t i = 0; i < list.count; i++) {
            const Widget& widget = *list.items[i];
            if (widget.id == id) return Press({widget.x + widget.width / 2, widget.y + widget.height / 2});
        }
        ADD_FAILURE() << "no widget " << id;
    }

    BridgeScreen* screen() const { return static_cast<BridgeScreen*>(w->screen); }
    RunWatch* watch() const { return w->watch; }
    int32_t Tick() const { return w->run->tick; }
    uint32_t Effect(int32_t k) const { return gGame->effectRequests[k]; }
    int32_t ScreensOver() const { return gGame->screens->screens.count; }
    std::vector<uint32_t> Effects() const {
        return std::vector<uint32_t>(gGame->effectRequests, gGame->effectRequests + kEffectSlots);
    }

    void DismissBriefing() {
        for (int32_t page = 0; page < 8 && screen()->briefingShown; page++) Press(kBriefingStart);
        ASSERT_FALSE(screen()->briefingShown);
    }

    // The plain run of the structure as built, tick by tick to the end of its
    // timeline, each tick's sounds played after it as a clock tick at the
    // normal speed plays them; then reset, as the stop button does. A run's
    // first ticks show the stress the run before it left in its beams, so
    // the run is made twice and the second kept: it starts as the run that
    // follows it will, from what a whole run leaves.
    void RecordPlainRun() {
        ASSERT_FALSE(w->IsSimulating());
        for (int32_t pass = 0; pass < 2; pass++) {
            uint32_t before[kEffectSlots];
            for (int32_t k = 0; k < kEffectSlots; k++) before[k] = Effect(k);
            w->StartTest();
            plain.clear();
            for (;;) {
                PlainTick p;
                p.dump = Dump(w);
                const Verdict v = w->run->Judge();
                p.state = v.state;
                p.verdictTick = v.tick;
                p.runObjects = RunObjects(w);
                for (int32_t k = 0; k < kEffectSlots; k++) p.effects[k] = Effect(k) - before[k];
                plain.push_back(p);
                if (Tick() >= watch()->EndTick()) break;
                w->RunTick(true);
                w->PlayOwedSounds(false);
            }
            plainEnd = Tick();
            plainVerdict = w->run->Judge();
            w->OnResetSimulation();
        }
        w->screen->Refresh();
    }
    // The plain run's effect k over the ticks after from up to to.
    uint32_t PlainEffects(int32_t k, int32_t from, int32_t to) const {
        return plain[to].effects[k] - plain[from].effects[k];
    }

    // Opens the level, records its plain run, leaves the briefing.
    void Prepare(int32_t level = 0, bool withTrain = true, int32_t withoutBeam = -1) {
        Open(level, withTrain, withoutBeam);
        if (HasFatalFailure()) return;
        DismissBriefing();
        if (HasFatalFailure()) return;
        RecordPlainRun();
    }

    // The plain run of what is built, then the test button: the run starts
    // and plays on.
    void StartRun() {
        RecordPlainRun();
        if (HasFatalFailure()) return;
        Press(kTestButton);
        ASSERT_TRUE(watch()->Active());
        // Every run starts playing at the normal speed, whatever the last one did.
        EXPECT_EQ(watch()->speed, RunWatch::kNormal);
        EXPECT_FALSE(watch()->paused);
    }
    // Starts the run, pauses it and goes back to its start.
    void StartPausedAtZero() {
        StartRun();
        if (HasFatalFailure()) return;
        Key(kKeySpace);
        Key(kKeyHome);
        ASSERT_TRUE(watch()->paused);
        ASSERT_EQ(Tick(), 0);
    }
    void StopRun() {
        Press(kTestButton);
        ASSERT_FALSE(w->IsSimulating());
    }
    // Frames until a jump under way has landed.
    void FinishJump() {
        for (int32_t i = 0; i < 20 && watch()->Jumping(); i++) Frames(1);
        ASSERT_FALSE(watch()->Jumping());
    }
    // Frames until the run stops moving (the end of its timeline).
    void PlayToTheEnd() {
        int32_t last = -1;
        for (int32_t i = 0; i < 4000 && Tick() != last; i++) {
            last = Tick();
            Frames(1);
        }
    }

    // The run is in the plain run's state at tick.
    void ExpectPlainAt(int32_t tick, const std::string& where = "") {
        SCOPED_TRACE(where);
        ASSERT_EQ(Tick(), tick);
        ASSERT_GE(tick, 0);
        ASSERT_LT(tick, (int32_t)plain.size());
        const PlainTick& p = plain[tick];
        const Verdict v = w->run->Judge();
        EXPECT_EQ(v.state, p.state);
        EXPECT_EQ(v.tick, p.verdictTick);
        EXPECT_EQ(RunObjects(w), p.runObjects);
        EXPECT_TRUE(Dump(w) == p.dump) << "the run's state is not the plain run's at tick " << tick;
    }
    // Where a tap at timeline pixel x lands: the pixels share the timeline
    // evenly, the first being tick 0 and the last its end.
    void ExpectTimelineTick(int32_t x, int32_t end) {
        const double exact = (double)(x - kTimelineFirst) * end / (kTimelineLast - kTimelineFirst);
        EXPECT_LE(std::fabs(Tick() - exact), 0.5) << "x " << x;
    }

    bool HintShows(int32_t textId) const {
        const HintLabel* hint = gGame->screens->Hint();
        return hint && hint->expiry > Ticks() && hint->text == gGame->Text(textId);
    }
    int32_t LogLines(const std::string& text) const {
        int32_t n = 0;
        for (size_t at = logged.find(text); at != std::string::npos; at = logged.find(text, at + 1)) n++;
        return n;
    }

    // What the controls could touch, as it stands.
    Snapshot Take() const {
        const RunWatch& rw = *watch();
        return {Dump(w), w->structure->jointCount, w->structure->beamCount, w->IsSimulating(), w->run->started,
                Tick(), rw.speed, rw.paused, rw.target, rw.seen, w->tool, w->material, w->zoom, w->camera.x,
                w->camera.y, w->stylusDown, screen()->briefingShown, screen()->briefingPage, screen()->menuShown,
                ScreensOver(), Effects()};
    }
    // Every run key, and a tap on every point of the strip.
    void EveryControl(bool taps = true) {
        for (int32_t key : kRunKeys) Key(key);
        if (!taps) return;
        for (Point p : StripPoints()) Tap(p);
    }

    HeadlessBackend backend{-1, nullptr};
    ScratchDirectory dir;
    LevelStart start = {};
    GameShell* shell = nullptr;
    World* w = nullptr;
    std::string logged;   // outlives the Game, whose teardown may still log
    std::vector<PlainTick> plain;
    int32_t plainEnd = 0;
    Verdict plainVerdict = {};
};

// ---- The controls

TEST_F(RunControlsTest, EachRunKeyDoesItsActionAndLandsOnThePlainRun) {
    Prepare();
    ASSERT_EQ(plainVerdict.state, RunState::kPassed);
    StartPausedAtZero();
    struct Step {
        const char* what;
        int32_t key;   // 0: none
        int32_t times;
        int32_t frames;   // played after the keys
        int32_t tick;
        bool paused;
        int32_t speed;
    } steps[] = {
        {"'.' steps a tick while paused", '.', 1, 0, 1, true, RunWatch::kNormal},
        {"'.' again", '.', 1, 0, 2, true, RunWatch::kNormal},
        {"',' steps a tick back", ',', 1, 0, 1, true, RunWatch::kNormal},
        {"',' at tick 0 stays there", ',', 2, 0, 0, true, RunWatch::kNormal},
        {"right jumps a second on", kKeyRight, 1, 0, 30, true, RunWatch::kNormal},
        {"right twice more", kKeyRight, 2, 0, 90, true, RunWatch::kNormal},
        {"left jumps a second back", kKeyLeft, 1, 0, 60, true, RunWatch::kNormal},
        {"paused, frames play nothing", 0, 0, 10, 60, true, RunWatch::kNormal},
        {"home goes to the start", kKeyHome, 1, 0, 0, true, RunWatch::kNormal},
        {"left at the start stays there", kKeyLeft, 1, 0, 0, true, RunWatch::kNormal},
        {"right three times", kKeyRight, 3, 0, 90, true, RunWatch::kNormal},
        {"space plays on at x1", kKeySpace, 1, 10, 100, false, RunWatch::kNormal},
        {"'.' while playing does nothing", '.', 1, 0, 100, false, RunWatch::kNormal},
        {"',' while playing does nothing", ',', 1, 0, 100, false, RunWatch::kNormal},
        {"'2' plays at x2", '2', 1, 10, 120, false, RunWatch::kDouble},
        {"'3' plays at x4", '3', 1, 10, 160, false, RunWatch::kFourfold},
        {"'4' plays at x8", '4', 1, 10, 240, false, RunWatch::kEightfold},
        {"'0' plays at a quarter", '0', 1, 40, 250, false, RunWatch::kQuarter},
        {"'1' plays at x1 again", '1', 1, 10, 260, false, RunWatch::kNormal},
        {"space pauses", kKeySpace, 1, 10, 260, true, RunWatch::kNormal},
        {"left jumps back from a paused run", kKeyLeft, 1, 0, 230, true, RunWatch::kNormal},
        {"a speed set while paused waits for the play", '4', 1, 5, 230, true, RunWatch::kEightfold},
        {"and plays at it", kKeySpace, 1, 5, 270, false, RunWatch::kEightfold},
        {"right while playing", kKeyRight, 1, 0, 300, false, RunWatch::kEightfold},
        {"home while playing, which plays on", kKeyHome, 1, 1, 8, false, RunWatch::kEightfold},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.key) Key(s.key, s.times);
        Frames(s.frames);
        EXPECT_EQ(watch()->paused != 0, s.paused);
        EXPECT_EQ(watch()->speed, s.speed);
        ExpectPlainAt(s.tick);
        if (HasFatalFailure()) return;
    }
}

TEST_F(RunControlsTest, StripButtonsAndTimelineTapsDoWhatTheKeysDo) {
    Prepare();
    StartRun();
    Tap(StripButton(RunStrip::kPlayPause));
    ASSERT_TRUE(watch()->paused);
    Tap(StripButton(RunStrip::kHome));
    ExpectPlainAt(0, "home");
    struct Step {
        const char* what;
        Point at;
        int32_t frames;
        int32_t tick;
        bool paused;
        int32_t speed;
    } steps[] = {
        {"tick forward", StripButton(RunStrip::kTickForward), 0, 1, true, RunWatch::kNormal},
        {"tick forward again", StripButton(RunStrip::kTickForward), 0, 2, true, RunWatch::kNormal},
        {"tick back", StripButton(RunStrip::kTickBack), 0, 1, true, RunWatch::kNormal},
        {"a second on", StripButton(RunStrip::kSecondForward), 0, 31, true, RunWatch::kNormal},
        {"a second back", StripButton(RunStrip::kSecondBack), 0, 1, true, RunWatch::kNormal},
        {"a second back stops at the start", StripButton(RunStrip::kSecondBack), 0, 0, true, RunWatch::kNormal},
        {"the gap between two buttons", {RunStrip::kLeft + RunStrip::kButtonWidth, kStripY}, 0, 0, true,
         RunWatch::kNormal},
        {"the speed: x2", kSpeedButton, 0, 0, true, RunWatch::kDouble},
        {"x4", kSpeedButton, 0, 0, true, RunWatch::kFourfold},
        {"x8", kSpeedButton, 0, 0, true, RunWatch::kEightfold},
        {"a quarter", kSpeedButton, 0, 0, true, RunWatch::kQuarter},
        {"x1 again", kSpeedButton, 0, 0, true, RunWatch::kNormal},
        {"play", StripButton(RunStrip::kPlayPause), 10, 10, false, RunWatch::kNormal},
        {"tick forward while playing pauses and steps", StripButton(RunStrip::kTickForward), 5, 11, true,
         RunWatch::kNormal},
        {"play again", StripButton(RunStrip::kPlayPause), 4, 15, false, RunWatch::kNormal},
        {"tick back while playing pauses and steps back", StripButton(RunStrip::kTickBack), 5, 14, true,
         RunWatch::kNormal},
        {"home", StripButton(RunStrip::kHome), 0, 0, true, RunWatch::kNormal},
        {"the timeline's last pixel is the end: past the verdict, unseen yet, to its tail's end",
         Timeline(kTimelineLast), 0, -1, true, RunWatch::kNormal},
        {"the timeline's first pixel is tick 0", Timeline(kTimelineFirst), 0, 0, true, RunWatch::kNormal},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Tap(s.at);
        FinishJump();
        Frames(s.frames);
        EXPECT_EQ(watch()->paused != 0, s.paused);
        EXPECT_EQ(watch()->speed, s.speed);
        ExpectPlainAt(s.tick < 0 ? plainEnd : s.tick);
        if (HasFatalFailure()) return;
    }
    // Between the ends, a tap lands where the pixel lies on the timeline.
    ASSERT_EQ(watch()->EndTick(), plainEnd);
    for (int32_t x : {kTimelineFirst + 1, kTimelineFirst + 50, kTimelineFirst + 64, kTimelineLast - 1,
                      kTimelineFirst + 3}) {
        SCOPED_TRACE(x);
        Tap(Timeline(x));
        FinishJump();
        ExpectTimelineTick(x, plainEnd);
        ExpectPlainAt(Tick());
    }
}

TEST_F(RunControlsTest, ADragAlongTheTimelineFollowsTheStylus) {
    Prepare();
    StartRun();
    Key(kKeySpace);
    // Once the whole run has been seen, the timeline's end is known.
    Tap(Timeline(kTimelineLast));
    FinishJump();
    ASSERT_EQ(Tick(), plainEnd);

    Down(Timeline(kTimelineFirst + 10));
    ExpectTimelineTick(kTimelineFirst + 10, plainEnd);
    ExpectPlainAt(Tick(), "down");
    Frames(1);
    struct Step {
        const char* what;
        Point at;
        int32_t tick;   // -1: where the pixel lies
    } moves[] = {
        {"along the timeline", Timeline(kTimelineFirst + 50), -1},
        {"further on", Timeline(kTimelineFirst + 90), -1},
        {"back", Timeline(kTimelineFirst + 20), -1},
        {"above the strip, still following x", {kTimelineFirst + 70, 120}, -1},
        {"past the timeline's right end", {319, kStripY}, plainEnd},
        {"past its left end", {0, kStripY}, 0},
        {"to the middle", Timeline(kTimelineFirst + 64), -1},
    };
    for (const Step& m : moves) {
        SCOPED_TRACE(m.what);
        Move(m.at);
        FinishJump();
        if (m.tick < 0) ExpectTimelineTick(m.at.x, plainEnd);
        ExpectPlainAt(m.tick < 0 ? Tick() : m.tick);
        Frames(1);
    }
    const int32_t held = Tick();
    Up(Timeline(kTimelineFirst + 64));
    Frames(2);
    // The stroke is over: moving the stylus again jumps nowhere.
    Move(Timeline(kTimelineFirst + 5));
    Frames(2);
    EXPECT_EQ(Tick(), held);

    // A stroke that starts on a button does not drag the timeline.
    Down(StripButton(RunStrip::kSecondForward));
    EXPECT_EQ(Tick(), held + RunWatch::kSecondTicks);
    Move(Timeline(kTimelineFirst + 5));
    Move(Timeline(kTimelineLast));
    Up(Timeline(kTimelineLast));
    Frames(2);
    ExpectPlainAt(held + RunWatch::kSecondTicks, "after a stroke from a button");
}

TEST_F(RunControlsTest, WithoutARunKeysAndStripTapsChangeNothing) {
    Open();
    struct Stage {
        const char* what;
        void (*enter)(RunControlsTest&);
        bool taps;   // a screen over the level has its own controls where the strip would be
    } stages[] = {
        {"the briefing shown", [](RunControlsTest&) {}, true},
        {"building", [](RunControlsTest& t) { t.DismissBriefing(); }, true},
        {"the pause menu while building", [](RunControlsTest& t) {
             t.Key(kKeyEscape);
             t.Frames(1);
             ASSERT_TRUE(t.screen()->menuShown);
         }, true},
        {"the load screen over the level", [](RunControlsTest& t) {
             t.PressWidget(kLoadItem);
             t.Frames(5);
             ASSERT_EQ(t.ScreensOver(), 1);
         }, false},
        {"building again after a run was stopped", [](RunControlsTest& t) {
             t.Key(kKeyEscape);
             for (int32_t i = 0; i < 60 && t.ScreensOver() > 0; i++) t.Frames(1);
             ASSERT_EQ(t.ScreensOver(), 0);
             t.StartRun();
             t.Frames(20);
             t.StopRun();
         }, true},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        stage.enter(*this);
        if (HasFatalFailure()) return;
        Frames(1);
        // Keys and taps act as they arrive: the state right after them is
        // the state before (a frame would move the idling train).
        const Snapshot before = Take();
        EveryControl(stage.taps);
        const Snapshot after = Take();
        EXPECT_TRUE(after == before) << "before: " << before.Describe() << "\nafter:  " << after.Describe();
        Frames(1);
        EXPECT_FALSE(w->IsSimulating());
        EXPECT_FALSE(KeysByPosition());
    }
}

TEST_F(RunControlsTest, ThePauseMenuAndScreensOverTheLevelHoldTheRun) {
    Prepare();
    StartRun();
    Frames(5);
    Key(kKeyEscape);
    ASSERT_TRUE(screen()->menuShown);
    Frames(1);
    {
        SCOPED_TRACE("the pause menu open");
        const Snapshot before = Take();
        Frames(30);
        EveryControl();
        Down(Timeline(kTimelineFirst + 30));
        Move(Timeline(kTimelineLast));
        Up(Timeline(kTimelineLast));
        Frames(30);
        const Snapshot after = Take();
        EXPECT_TRUE(after == before) << "before: " << before.Describe() << "\nafter:  " << after.Describe();
    }
    // Closed, the run plays on from where it stood.
    int32_t tick = Tick();
    Key(kKeyEscape);
    ASSERT_FALSE(screen()->menuShown);
    Frames(10);
    ExpectPlainAt(tick + 10, "the menu closed");

    {
        SCOPED_TRACE("a strip tap in the frame the menu opens");
        tick = Tick();
        Key(kKeyEscape);
        Tap(Timeline(kTimelineFirst + 40));
        Tap(StripButton(RunStrip::kPlayPause));
        Frames(10);
        EXPECT_EQ(Tick(), tick);
        EXPECT_FALSE(watch()->paused);
        Key(kKeyEscape);
        Frames(1);
    }

    {
        SCOPED_TRACE("a far jump under way when the menu opens");
        StopRun();
        StartRun();
        Key(kKeySpace);
        Key(kKeyHome);
        Tap(Timeline(kTimelineLast));   // into ticks not seen yet: more than a frame's work
        ASSERT_TRUE(watch()->Jumping());
        tick = Tick();
        Key(kKeyEscape);
        Frames(10);
        EXPECT_EQ(Tick(), tick) << "the run moved under the pause menu";
        Key(kKeyEscape);
        FinishJump();
        ExpectPlainAt(plainEnd, "the jump done once the menu closed");
    }

    {
        SCOPED_TRACE("the load screen over the run");
        Key(kKeyHome);
        Key(kKeySpace);
        ASSERT_FALSE(watch()->paused);
        Key(kKeyEscape);
        Frames(1);
        PressWidget(kLoadItem);
        Frames(5);
        ASSERT_EQ(ScreensOver(), 1);
        ASSERT_FALSE(screen()->menuShown);
        const int32_t held = Tick();
        Frames(30);
        EXPECT_EQ(Tick(), held);
        // The keys are the load screen's now.
        EveryControl(false);
        Frames(10);
        EXPECT_EQ(Tick(), held);
        EXPECT_EQ(watch()->speed, RunWatch::kNormal);
        EXPECT_FALSE(watch()->paused);
        Key(kKeyEscape);
        for (int32_t i = 0; i < 60 && ScreensOver() > 0; i++) Frames(1);
        ASSERT_EQ(ScreensOver(), 0);
        const int32_t back = Tick();
        Frames(10);
        ExpectPlainAt(back + 10, "the load screen closed");
    }
}

TEST_F(RunControlsTest, TheRunStopsAtTheEndOfItsTimelineAndJumpsPastItLandThere) {
    struct Case {
        const char* what;
        bool withTrain;
    } cases[] = {{"with a verdict: 150 ticks after it", true}, {"without one: after the run's last tick", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        Prepare(0, c.withTrain);
        if (HasFatalFailure()) return;
        const int32_t end = c.withTrain ? plainVerdict.tick + RunWatch::kTicksAfterVerdict : TestRun::kMaxTicks;
        ASSERT_EQ(plainEnd, end);
        EXPECT_EQ(plainVerdict.state, c.withTrain ? RunState::kPassed : RunState::kUndecided);
        StartRun();
        Key('4');
        PlayToTheEnd();
        ExpectPlainAt(end, "played at x8");
        EXPECT_TRUE(watch()->Active());
        EXPECT_EQ(watch()->EndTick(), end);
        Frames(20);
        ExpectPlainAt(end, "20 frames later");
        Key(kKeyRight);
        ExpectPlainAt(end, "right at the end");
        Key(kKeySpace);
        Key('.');
        ExpectPlainAt(end, "a tick forward at the end");
        Key(kKeyLeft);
        ExpectPlainAt(end - RunWatch::kSecondTicks, "left from the end");
        Key(kKeyRight, 2);
        ExpectPlainAt(end, "two seconds on from a second before the end");
        Key(kKeyHome);
        Tap(Timeline(kTimelineLast));
        FinishJump();
        ExpectPlainAt(end, "the timeline's end from the start");
        Key(kKeySpace);
        Frames(10);
        ExpectPlainAt(end, "play at the end");
    }
}

TEST_F(RunControlsTest, AJumpDuringAJumpEndsAtTheLastTargetWithThePlainRunsState) {
    // Without a verdict the timeline is 1800 ticks: a jump from the start to
    // its end is three frames' work.
    Prepare(0, false);
    ASSERT_EQ(plainEnd, TestRun::kMaxTicks);
    const int32_t mid = (kTimelineFirst + kTimelineLast) / 2;
    const int32_t threeQuarters = kTimelineFirst + (kTimelineLast - kTimelineFirst) * 3 / 4;
    struct Case {
        const char* what;
        int32_t framesBetween;       // frames of the first jump before the second control
        std::vector<int32_t> keys;   // the second control: these keys, or with none a timeline tap at x
        int32_t x;
        int32_t tick;                // where it ends; -1: where the tapped pixel lies
    } cases[] = {
        {"home before the first frame", 0, {kKeyHome}, 0, 0},
        {"back to the middle a frame in", 1, {}, mid, -1},
        {"further on, into unseen ticks too", 0, {}, threeQuarters, -1},
        {"to a tick the first jump has passed", 1, {}, kTimelineFirst + 30, -1},
        {"three seconds back from its target", 1, {kKeyLeft, kKeyLeft, kKeyLeft}, 0, TestRun::kMaxTicks - 90},
        {"a tick back from its target", 1, {','}, 0, TestRun::kMaxTicks - 1},
        {"a second on from its target: its end", 0, {kKeyRight}, 0, TestRun::kMaxTicks},
        {"a second past its end, then one back", 0, {kKeyRight, kKeyLeft}, 0, TestRun::kMaxTicks - 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPausedAtZero();
        if (HasFatalFailure()) return;
        Tap(Timeline(kTimelineLast));
        ASSERT_TRUE(watch()->Jumping());
        Frames(c.framesBetween);
        ASSERT_TRUE(watch()->Jumping());
        for (int32_t key : c.keys) Key(key);
        if (c.keys.empty()) Tap(Timeline(c.x));
        FinishJump();
        if (c.tick < 0) ExpectTimelineTick(c.x, TestRun::kMaxTicks);
        ExpectPlainAt(c.tick < 0 ? Tick() : c.tick);
        if (HasFatalFailure()) return;
        StopRun();
    }
}

TEST_F(RunControlsTest, HeldKeysPileUpWithoutHarmAndTheVerdictStaysThePlainRuns) {
    Prepare();
    StartRun();
    struct Step {
        const char* what;
        int32_t keys[3];   // pressed in turn, repeats times, in one frame
        int32_t repeats;
        int32_t tick;
    } steps[] = {
        {"right held while playing", {kKeyRight}, 200, plainEnd},
        {"left held", {kKeyLeft}, 5, plainEnd - 150},
        {"left held to the start and on", {kKeyLeft}, 500, 0},
        {"right and left held together", {kKeyRight, kKeyLeft}, 300, 0},
        {"a pause, then two seconds on", {kKeySpace, kKeyRight, kKeyRight}, 1, 60},
        {"',' held", {','}, 25, 35},
        {"',' held past the start", {','}, 400, 0},
        {"'.' held", {'.'}, 300, 300},
        {"',' and '.' and right in turn", {',', '.', kKeyRight}, 200, plainEnd},
        {"',' and left in turn", {',', kKeyLeft}, 100, 0},
        {"home and right held", {kKeyHome, kKeyRight}, 50, 30},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (int32_t r = 0; r < s.repeats; r++)
            for (int32_t key : s.keys)
                if (key) Key(key);
        FinishJump();
        ExpectPlainAt(s.tick);
        if (HasFatalFailure()) return;
    }
    // Played on to the end, the verdict is the plain run's.
    Key('4');
    Key(kKeySpace);
    PlayToTheEnd();
    ExpectPlainAt(plainEnd, "played to the end");
    const Verdict v = w->run->Judge();
    EXPECT_EQ(v.state, plainVerdict.state);
    EXPECT_EQ(v.tick, plainVerdict.tick);
    EXPECT_EQ(v.figures.highest, plainVerdict.figures.highest);
    EXPECT_EQ(v.figures.average, plainVerdict.figures.average);
}

TEST_F(RunControlsTest, KeysComeByPositionOnlyWhileARunIsWatchedWithNothingOverIt) {
    Open();
    struct Step {
        const char* what;
        void (*act)(RunControlsTest&);
        bool byPosition;
    } steps[] = {
        {"the briefing", [](RunControlsTest&) {}, false},
        {"building", [](RunControlsTest& t) { t.DismissBriefing(); }, false},
        {"a run", [](RunControlsTest& t) { t.StartRun(); }, true},
        {"the run paused", [](RunControlsTest& t) { t.Key(kKeySpace); }, true},
        {"the pause menu over the run", [](RunControlsTest& t) { t.Key(kKeyEscape); }, true},
        {"the load screen over the run", [](RunControlsTest& t) { t.PressWidget(kLoadItem); }, false},
        {"the load screen gone", [](RunControlsTest& t) {
             t.Key(kKeyEscape);
             for (int32_t i = 0; i < 60 && t.ScreensOver() > 0; i++) t.Frames(1);
         }, true},
        {"the run at its end", [](RunControlsTest& t) {
             t.Key(kKeySpace);
             t.Key('4');
             t.PlayToTheEnd();
         }, true},
        {"the run stopped", [](RunControlsTest& t) { t.StopRun(); }, false},
        {"a run again", [](RunControlsTest& t) { t.StartRun(); }, true},
        {"the level left for the title", [](RunControlsTest& t) {
             t.Key(kKeyEscape);
             t.Frames(1);
             t.PressWidget(kQuitItem);
             t.Frames(5);
             ASSERT_EQ(gGame->world, nullptr);
         }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(*this);
        if (HasFatalFailure()) return;
        Frames(2);
        EXPECT_EQ(KeysByPosition(), s.byPosition);
    }
}

// ---- Sound

TEST_F(RunControlsTest, JumpsAndThePauseAreSilentAndPlayingOnSoundsAsThePlainRun) {
    // The reference of the ninth level without one beam: it fails, with
    // creaks, cracks, splashes and chuffs.
    Prepare(8, true, 15);
    ASSERT_EQ(plainVerdict.state, RunState::kFailed);
    for (int32_t k : {kCrack, kCreak, kSplash, kChuff}) ASSERT_GT(PlainEffects(k, 0, plainEnd), 0u) << "effect " << k;
    StartRun();
    Frames(20);
    Key(kKeySpace);
    std::vector<uint32_t> before = Effects();
    Frames(100);
    EXPECT_EQ(Effects(), before) << "paused";

    struct Step {
        const char* what;
        void (*act)(RunControlsTest&);
    } silent[] = {
        {"a jump to the timeline's end, through every sound", [](RunControlsTest& t) {
             t.Tap(Timeline(kTimelineLast));
             t.FinishJump();
         }},
        {"paused at the end", [](RunControlsTest& t) { t.Frames(50); }},
        {"home", [](RunControlsTest& t) { t.Key(kKeyHome); }},
        {"seconds on", [](RunControlsTest& t) { t.Key(kKeyRight, 9); }},
        {"ticks back", [](RunControlsTest& t) { t.Key(',', 40); }},
        {"a second back", [](RunControlsTest& t) { t.Key(kKeyLeft); }},
        {"a drag to and fro", [](RunControlsTest& t) {
             t.Down(Timeline(kTimelineFirst));
             for (int32_t x = kTimelineFirst; x <= kTimelineLast; x += 7) t.Move(Timeline(x));
             for (int32_t x = kTimelineLast; x >= kTimelineFirst + 60; x -= 9) t.Move(Timeline(x));
             t.Up(Timeline(kTimelineFirst + 60));
             t.FinishJump();
             t.Frames(10);
         }},
    };
    for (const Step& s : silent) {
        SCOPED_TRACE(s.what);
        s.act(*this);
        EXPECT_EQ(Effects(), before);
        before = Effects();
    }

    // Playing on, each tick sounds as in the plain run; '.' steps with its sounds.
    const int32_t from = Tick();
    ASSERT_LE(from + 150, plainEnd);
    Key(kKeySpace);
    Frames(100);
    ASSERT_EQ(Tick(), from + 100);
    Key(kKeySpace);
    Key('.', 50);
    ASSERT_EQ(Tick(), from + 150);
    for (int32_t k : kRunEffects) EXPECT_EQ(Effect(k) - before[k], PlainEffects(k, from, from + 150)) << "effect " << k;
}

TEST_F(RunControlsTest, FastForwardPlaysEachEffectAtMostOncePerClockTick) {
    struct Case {
        const char* what;
        int32_t level, withoutBeam;
    } cases[] = {
        {"four beams breaking in one tick", 8, 7},
        {"cars and passengers splashing, creaks, cracks", 8, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        Prepare(c.level, true, c.withoutBeam);
        if (HasFatalFailure()) return;
        // In the plain run some clock tick at x1 plays an effect several times,
        // or some eight ticks do: what x8 thins.
        bool several = false;
        for (int32_t t = 8; t <= plainEnd; t++)
            for (int32_t k : kRunEffects) several = several || PlainEffects(k, t - 8, t) > 1;
        ASSERT_TRUE(several);

        for (int32_t speed : {(int32_t)'1', (int32_t)'4'}) {
            SCOPED_TRACE(speed == '1' ? "x1" : "x8");
            StartPausedAtZero();
            if (HasFatalFailure()) return;
            Key(speed);
            Key(kKeySpace);
            uint32_t played = 0, plainPlayed = 0;
            for (int32_t frame = 0; frame < 2000 && Tick() < plainEnd; frame++) {
                const int32_t tickBefore = Tick();
                const uint32_t clockBefore = w->tickClock;
                const std::vector<uint32_t> before = Effects();
                Frames(1);
                const int32_t clockTicks = (int32_t)((w->tickClock - clockBefore) / World::kTickMs);
                ASSERT_EQ(clockTicks, 1) << "frame " << frame;
                for (int32_t k : kRunEffects) {
                    const uint32_t got = Effect(k) - before[k];
                    const uint32_t plainGot = PlainEffects(k, tickBefore, Tick());
                    // x1 plays the plain run's sounds; x8 each effect once if its ticks had any.
                    const uint32_t expected = speed == '1' ? plainGot : std::min(plainGot, 1u);
                    EXPECT_EQ(got, expected) << "effect " << k << ", ticks " << tickBefore << " to " << Tick();
                    played += got;
                    plainPlayed += plainGot;
                }
            }
            ASSERT_EQ(Tick(), plainEnd);
            if (speed == '1') {
                EXPECT_EQ(played, plainPlayed);
            } else {
                EXPECT_LT(played, plainPlayed);
            }
            StopRun();
        }
    }
}

TEST_F(RunControlsTest, TheApplausePlaysOncePerRunHoweverOftenItsVerdictIsWatched) {
    Prepare();
    ASSERT_EQ(plainVerdict.state, RunState::kPassed);
    const uint32_t start = Effect(kApplause);
    StartRun();
    Key('4');
    PlayToTheEnd();
    EXPECT_TRUE(screen()->resultShown);
    EXPECT_EQ(Effect(kApplause), start + 1);

    // Back to the start and past the verdict again, by playing and by jumping.
    Key(kKeyHome);
    Frames(3);
    EXPECT_FALSE(screen()->resultShown);
    PlayToTheEnd();
    EXPECT_TRUE(screen()->resultShown);
    Key(kKeySpace);
    Tap(Timeline(kTimelineFirst));
    Frames(3);
    Tap(Timeline(kTimelineLast));
    Frames(3);
    EXPECT_TRUE(screen()->resultShown);
    EXPECT_EQ(Effect(kApplause), start + 1);

    // A new run has its own applause, once, even when a jump first shows its verdict.
    StopRun();
    StartRun();
    Tap(Timeline(kTimelineLast));
    FinishJump();
    Frames(3);
    EXPECT_TRUE(screen()->resultShown);
    EXPECT_EQ(Effect(kApplause), start + 2);
    Key(kKeyLeft, 6);
    Frames(3);
    Key(kKeyRight, 6);
    Frames(3);
    EXPECT_EQ(Effect(kApplause), start + 2);
}

// ---- No room to rewind

TEST_F(RunControlsTest, WithoutRoomForKeyframesTheRunPlaysOnAndSaysOnceThatItCannotGoBack) {
    Prepare();
    const char* noRoom = "RunWatch: no room in the heap to rewind this run";
    ASSERT_NE(std::string(gGame->Text(kTextNoRewind)), "<MISSING>");
    ASSERT_GT(RunKeyframes::kKeyframes * RunKeyframes::KeyframeBytes(*w, RunKeyframes::kObjectRoom), HeapFiller::kHole);
    {
        HeapFiller filler;
        Down(kTestButton);
        Frames(1);
        Up(kTestButton);
        filler.Release();
    }
    Frames(2);
    ASSERT_TRUE(watch()->Active());
    EXPECT_EQ(watch()->keyframes, nullptr);
    EXPECT_FALSE(watch()->Rewinding());
    EXPECT_EQ(LogLines(noRoom), 1);

    Frames(40);
    ExpectPlainAt(Tick(), "playing forward");
    int32_t tick = Tick();
    Key(kKeyLeft);
    EXPECT_EQ(Tick(), tick) << "a second back";
    EXPECT_TRUE(HintShows(kTextNoRewind));
    const uint32_t shownUntil = gGame->screens->Hint()->expiry;
    Frames(40);   // the hint is gone
    EXPECT_FALSE(HintShows(kTextNoRewind));

    Key(kKeySpace);
    tick = Tick();
    struct Refused {
        const char* what;
        void (*act)(RunControlsTest&);
    } refused[] = {
        {"',' held", [](RunControlsTest& t) { t.Key(',', 50); }},
        {"left held", [](RunControlsTest& t) { t.Key(kKeyLeft, 50); }},
        {"home", [](RunControlsTest& t) { t.Key(kKeyHome); }},
        {"the home button", [](RunControlsTest& t) { t.Tap(StripButton(RunStrip::kHome)); }},
        {"the tick back button", [](RunControlsTest& t) { t.Tap(StripButton(RunStrip::kTickBack)); }},
        {"the timeline's start", [](RunControlsTest& t) { t.Tap(Timeline(kTimelineFirst)); }},
        {"a drag back along the timeline", [](RunControlsTest& t) {
             t.Down(Timeline(kTimelineFirst + 4));
             t.Move(Timeline(kTimelineFirst + 1));
             t.Up(Timeline(kTimelineFirst + 1));
         }},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        r.act(*this);
        Frames(1);
        ExpectPlainAt(tick);
        EXPECT_FALSE(HintShows(kTextNoRewind)) << "said again";
        EXPECT_EQ(gGame->screens->Hint()->expiry, shownUntil);
    }

    // Forward still goes, exactly.
    Key('.', 3);
    ExpectPlainAt(tick + 3, "ticks forward");
    Key(kKeyRight);
    ExpectPlainAt(tick + 33, "a second forward");
    Key('4');
    Key(kKeySpace);
    PlayToTheEnd();
    ExpectPlainAt(plainEnd, "played to the end");
    EXPECT_EQ(w->run->Judge().state, plainVerdict.state);
    EXPECT_EQ(w->run->Judge().tick, plainVerdict.tick);

    // With the heap back, the next run rewinds again.
    StopRun();
    StartRun();
    EXPECT_NE(watch()->keyframes, nullptr);
    EXPECT_EQ(LogLines(noRoom), 1);
    Frames(40);
    tick = Tick();
    Key(kKeyLeft);
    ExpectPlainAt(tick - RunWatch::kSecondTicks, "a second back in the next run");
}
}  // namespace
