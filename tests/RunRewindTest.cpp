// Jumps on a run's timeline land on the plain run's state and picture, exactly.
//
// Each case is a shipped level with its reference structure, or with every
// second support of the reference taken away so that beams break and the
// train derails. The plain run comes first: StartTest, then one World::Tick()
// per clock tick at the normal speed to the timeline's end, noting at every
// tick the run's dump line (verify --dump-at's JSON), what the dump leaves out
// (the joints' drawn positions, the beams' and cars' inner values, the run's
// and the train's counters and its random stream), the verdict, and the
// objects the run spawned (smoke, falling passengers) in list order. A second
// World with the same structure then moves about the timeline as the player
// can (JumpTo, JumpBy, single ticks while paused): to the end before the run
// has shown where it is, past it, to the start and before it, across the
// keyframes, the first broken beam and the verdict, reaching the ticks around
// them both from before and from after. After every move its state must be
// the plain run's at the tick it landed on. Playing on after jumps, and
// playing from the start at each of the five speeds, must pass through the
// plain run's states and reach its verdict at its tick with its figures.
//
// Pictures. The plain run's pictures come from a second plain run of the
// same structure, its in-game screen updated every clock tick as the game's
// frames update it and drawn at the ticks the moves land on; a jump draws
// nothing between the ticks it runs again, so that run's state must still be
// the first's at every tick. A level in play also draws what keeps the
// clock's time, not the run's: the birds and the boat (placed from numbers
// seeded by the clock), the water sprites and the water's bob (which follows
// LevelState::frameCounter). Both worlds are drawn with those left out (the
// scenery objects taken out of the list and the map's water sprites hidden
// for the drawing, the frame counter set to one value), so every pixel left
// is the run's. Two comparisons after every move:
// - the scene: World::Draw with no in-game screen; every pixel must agree;
// - the whole picture with the in-game screen, the run controls strip
//   (RunStrip, x 16..303, y 212..225: the watch's speed, pause and timeline)
//   masked out. The screen keeps a presentation state of its own that
//   follows frames, not the run's ticks: the bridge screen opens its result
//   panel 61 frames after it first sees a failure (as designed), and the
//   tower's height marker springs towards the tower's top frame by frame. So
//   the whole pictures are compared where the two screens show the same
//   panel state (both closed or both open), the tower's marker is given the
//   plain run's position first, and both screens rebuild their widgets before
//   drawing, as the open panel does every 32 frames, so that its figures are
//   those of the tick drawn. A pass opens its panel at once, so its whole
//   pictures are compared on both sides of the verdict; a failure's mostly
//   before the panel opens, its scene everywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "base/Heap.h"
#include "files/FileReader.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "platform/UserDir.h"
#include "screens/ingame/BridgeScreen.h"
#include "screens/ingame/InGameScreen.h"
#include "screens/ingame/RunStrip.h"
#include "screens/ingame/TowerScreen.h"
#include "sim/Structure.h"
#include "tests/ScratchDirectory.h"
#include "ui/Screen.h"
#include "ui/ScreenManager.h"
#include "world/GamePacks.h"
#include "world/LevelState.h"
#include "world/Map.h"
#include "world/RunDump.h"
#include "world/RunKeyframes.h"
#include "world/RunWatch.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/World.h"
#include "world/WorldObject.h"

namespace {
const int32_t kWidth = 320;
const int32_t kHeight = 240;
const uint32_t kDrawnFrame = 5;   // the frame counter both pictures are drawn at
const int32_t kMostMismatchesShown = 5;

// What is done to the reference structure before the run.
enum class Edit {
    kAsBuilt,
    // Of the beams off the deck line, the first, third, fifth... in table
    // order go; the deck stays whole.
    kEverySecondSupportGone,
};

// What the case is there for; checked on the plain run, so a change to a
// level or its reference that takes the point away from a case is seen.
enum class Shows { kPass, kBreakThenDerail, kFallingPassengers };

struct Case {
    const char* name;
    const char* pack;
    int32_t level;   // from 0
    Edit edit;
    Shows shows;
};

const Case kCases[] = {
    {"BridgeInAQuakePasses", "Bridges.exp", 13, Edit::kAsBuilt, Shows::kPass},
    {"BridgeBreaksThenDerails", "Bridges.exp", 17, Edit::kEverySecondSupportGone, Shows::kBreakThenDerail},
    {"BridgeDropsPassengers", "Bridges.exp", 18, Edit::kEverySecondSupportGone, Shows::kFallingPassengers},
    {"TowerInWindAndQuakePasses", "Towers.exp", 17, Edit::kAsBuilt, Shows::kPass},
    {"SuspensionInAQuakePasses", "Suspension.exp", 19, Edit::kAsBuilt, Shows::kPass},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.pack << " level " << c.level; }

std::string Pair(Vec2 p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// The run's state at one tick, each part as text so a difference shows.
struct Moment {
    std::string dump;      // WriteRunDump's line
    std::string inner;     // what the dump leaves out
    std::string verdict;   // Judge()
    std::string objects;   // what the run spawned, in list order
};

std::string DumpLine(const World& world) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    if (!out) return "<no stream>";
    WriteRunDump(out, &world, world.run->tick);
    std::fclose(out);
    std::string line(buffer, size);
    std::free(buffer);
    return line;
}

std::string InnerState(const World& world) {
    const Structure& s = *world.structure;
    std::string t = "structure " + std::to_string(s.stepCount) + " " + std::to_string(s.evalSteps) + " " +
                    std::to_string(s.bestAverage) + " " + std::to_string(s.lowestPeak) + " " +
                    std::to_string(s.highestPercent) + " wind " + std::to_string(s.wind) + " " +
                    std::to_string(s.windRamp) + " creak " + std::to_string(s.lastCreakStep) + " quake " +
                    std::to_string(s.quakeAmplitude) + " simulating " + std::to_string(s.simulating) + "\njoints";
    for (uint32_t i = 0; i < s.jointCount; i++)
        t += " [" + Pair(s.joints[i].displayPos) + " " + Pair(s.joints[i].forcePos) + "]";
    t += "\nbeams";
    for (uint32_t i = 0; i < s.beamCount; i++) {
        const Beam& b = s.beams[i];
        t += " [" + std::to_string(b.restLength) + " " + std::to_string(b.strainSum) + " " +
             std::to_string(b.creaking) + "]";
    }
    if (const Train* train = world.train) {
        t += "\ntrain " + std::to_string(train->active) + " " + std::to_string(train->stepCount) + " " +
             std::to_string(train->odometer) + " " + std::to_string(train->speed) + " " +
             std::to_string(train->chuffPhase) + " " + std::to_string(train->smokePhase) + " " +
             std::to_string(train->fallenCount) + " derailed " + std::to_string(train->derailment.car) + " at " +
             Pair(train->derailment.at) + " step " + std::to_string(train->derailment.step) + " sunk deck " +
             std::to_string(train->derailment.overSunkDeck) + "\ncars";
        // The locomotive's picture row (sprite[1]) is set by each drawing, so it is left out.
        for (const Car& c : train->cars) {
            t += " [" + Pair(c.rearVel) + " " + Pair(c.middleVel) + " " + Pair(c.frontVel) + " " + Pair(c.axis) +
                 " " + Pair(c.up) + " " + std::to_string(c.splashed) + " cargo";
            for (int32_t k = 0; k < c.cargoCount && k < 3; k++) t += " " + std::to_string(c.cargo[k].fallen);
            t += "]";
        }
    }
    const TestRun& run = *world.run;
    t += "\nrun " + std::to_string(run.started) + " tick " + std::to_string(run.tick) + " first broken " +
         std::to_string(run.firstBroken) + " at tick " + std::to_string(run.firstBrokenTick) + " top judged " +
         std::to_string(run.topAtVerdict) + " fallen at start " + std::to_string(run.fallenAtStart) + " random " +
         std::to_string(run.random.value);
    return t;
}

std::string VerdictText(const Verdict& v) {
    const RunFigures& f = v.figures;
    return "state " + std::to_string((int)v.state) + " reason " + std::to_string((int)v.reason) + " tick " +
           std::to_string(v.tick) + " highest " + std::to_string(f.highest) + " lowest " + std::to_string(f.lowest) +
           " average " + std::to_string(f.average) + " broken " + std::to_string(f.broken) + " fallen " +
           std::to_string(f.fallen);
}

std::string RunObjects(const World& world) {
    std::string t;
    for (int32_t i = 0; i < world.objects->count; i++) {
        const WorldObject* object = world.objects->items[i];
        if (object->kind == WorldObject::kSmokePuff) {
            const SmokePuff* puff = static_cast<const SmokePuff*>(object);
            t += "puff " + Pair(puff->position) + " " + Pair(puff->velocity) + " age " + std::to_string(puff->age) +
                 "; ";
        } else if (object->kind == WorldObject::kFallingPassenger) {
            const FallingPassenger* p = static_cast<const FallingPassenger*>(object);
            t += "passenger " + Pair(p->position) + " " + Pair(p->velocity) + " angle " + std::to_string(p->angle) +
                 " sprite " + std::to_string(p->spriteX) + "," + std::to_string(p->spriteY) + "; ";
        } else if (object->FromRun()) {
            t += "unknown kind " + std::to_string(object->kind) + "; ";
        }
    }
    return t;
}

Moment Capture(const World& world) {
    return Moment{DumpLine(world), InnerState(world), VerdictText(world.run->Judge()), RunObjects(world)};
}

// Where two texts first differ, with some of each around it.
std::string FirstDifference(const std::string& want, const std::string& got) {
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) i++;
    const size_t from = i > 60 ? i - 60 : 0;
    return "at character " + std::to_string(i) + "\n  plain:  ..." + want.substr(from, 140) + "\n  jumped: ..." +
           got.substr(from, 140);
}

// "" when equal, else what differs first.
std::string Difference(const Moment& want, const Moment& got) {
    if (want.verdict != got.verdict) return "verdict: plain " + want.verdict + ", jumped " + got.verdict;
    if (want.dump != got.dump) return "dump line " + FirstDifference(want.dump, got.dump);
    if (want.inner != got.inner) return "state beyond the dump " + FirstDifference(want.inner, got.inner);
    if (want.objects != got.objects) return "run objects " + FirstDifference(want.objects, got.objects);
    return "";
}

using Picture = std::vector<uint16_t>;

// "" when equal, else how many pixels differ and where.
std::string PictureDifference(const Picture& want, const Picture& got) {
    int32_t count = 0, left = kWidth, top = kHeight, right = -1, bottom = -1;
    for (int32_t y = 0; y < kHeight; y++) {
        for (int32_t x = 0; x < kWidth; x++) {
            if (want[(size_t)y * kWidth + x] == got[(size_t)y * kWidth + x]) continue;
            count++;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ within x " + std::to_string(left) + ".." + std::to_string(right) +
           ", y " + std::to_string(top) + ".." + std::to_string(bottom);
}

// A Game with the built data, its fonts, texts and button art, drawing into
// a 320 x 240 picture, and a World of one case's level and structure.
class Session {
public:
    Session() : pixels((size_t)kWidth * kHeight) {
        SetUserDirectory(user.Path().c_str());
        game = new Game;
        game->SetBaseDirectory(BEAMSET_BINARY_DIR "/data");
        game->surface->Setup(kWidth, kHeight, pixels.data(), 5, 6, 5);
        game->Init();
        // The manager loads the button art on its first push, as the intro
        // screen makes it do in the game.
        Screen* first = new Screen(game);
        game->screens->Push(first);
        first->Close();
        game->levelState = new LevelState(game);
    }
    ~Session() {
        Close();
        delete game;
        SetUserDirectory(nullptr);
        ProgramHeap().CheckIntegrity();
    }

    // The case's level with its structure, the briefing closed; nullptr
    // (with a failure) when it cannot be had.
    World* Open(const Case& c) {
        Close();
        GameMode mode = kModeTrain;
        if (!ModeOfPack(c.pack, &mode)) {
            ADD_FAILURE() << c.pack << " is no pack";
            return nullptr;
        }
        game->levelState->levelIndex = c.level;
        World* world = new World(game, mode, c.pack);
        game->world = world;
        char name[256];
        World::StructureFileName(c.pack, c.level, name);
        const std::string file = std::string(BEAMSET_BINARY_DIR "/content/reference/") + name;
        FileReader reader(nullptr);
        if (!world->structure || !world->watch || !world->screen || !reader.Open(file.c_str(), false) ||
            !world->structure->Read(reader)) {
            ADD_FAILURE() << c.name << ": " << file << " did not load";
            return nullptr;
        }
        reader.Close();
        Structure& s = *world->structure;
        if (c.edit != Edit::kAsBuilt) {
            const int32_t deckY = s.joints[0].homePos.y;
            int32_t support = 0;
            std::vector<int32_t> doomed;
            for (uint32_t b = 0; b < s.beamCount; b++) {
                const Beam& beam = s.beams[b];
                if (s.joints[beam.jointA].homePos.y == deckY && s.joints[beam.jointB].homePos.y == deckY) continue;
                if (support++ % 2 == 0) doomed.push_back((int32_t)b);
            }
            for (size_t k = doomed.size(); k-- > 0;) s.RemoveBeam(doomed[k]);
        }
        s.Reset();
        world->screen->OnCommand(InGameScreen::kStartPlaying, nullptr, 0, 0);
        return world;
    }

    void Close() {
        delete game->world;
        game->world = nullptr;
    }

    // The run starts as the test button starts it.
    void StartRun(World& world) {
        world.StartTest();
        world.screen->Refresh();
    }

    // The scene: the world without its in-game screen.
    Picture Scene(World& world) {
        WorldScreen* screen = world.screen;
        world.screen = nullptr;
        Picture p = Draw(world);
        world.screen = screen;
        return p;
    }

    // A frame's drawing, the in-game screen's update included.
    void Frame(World& world) { Draw(world); }

    // The whole picture of a frame, with the screen's widgets rebuilt first
    // and the run strip masked out.
    Picture Whole(World& world) {
        world.screen->Refresh();
        Picture p = Draw(world);
        for (int32_t y = RunStrip::kTop; y < RunStrip::kTop + RunStrip::kHeight; y++) {
            for (int32_t x = RunStrip::kLeft; x < RunStrip::kLeft + RunStrip::kWidth; x++) {
                p[(size_t)y * kWidth + x] = 0;
            }
        }
        return p;
    }

    ScratchDirectory user;
    Game* game = nullptr;
    std::vector<uint16_t> pixels;

private:
    // World::Draw without what keeps the clock's time, at a fixed frame count.
    Picture Draw(World& world) {
        ObjectList& list = *world.objects;
        const std::vector<WorldObject*> all(list.items, list.items + list.count);
        int32_t kept = 0;
        for (WorldObject* object : all)
            if (object->FromRun()) list.items[kept++] = object;
        list.count = kept;
        WaterSprite* waterSprites[3];
        for (int32_t i = 0; i < 3; i++) {
            waterSprites[i] = world.map->waterSprites[i];
            world.map->waterSprites[i] = nullptr;
        }
        game->levelState->frameCounter = kDrawnFrame;
        std::fill(pixels.begin(), pixels.end(), (uint16_t)0x1234);
        world.Draw();
        for (int32_t i = 0; i < 3; i++) world.map->waterSprites[i] = waterSprites[i];
        for (size_t i = 0; i < all.size(); i++) list.items[i] = all[i];
        list.count = (int32_t)all.size();
        return pixels;
    }
};

// The plain run of a case at every tick of its timeline.
struct PlainRun {
    std::vector<Moment> at;   // by tick, 0 to the end
    int32_t end = 0;
    int32_t verdictTick = -1;
    int32_t firstBreak = -1;   // the tick the first beam broke
    int32_t interval = 0;      // the keyframes' spacing
    Verdict verdict = {};
};

// StartTest, then World::Tick() per clock tick to the timeline's end.
PlainRun RecordPlainRun(Session& session, World& world) {
    PlainRun plain;
    session.StartRun(world);
    plain.at.push_back(Capture(world));
    while (world.run->tick < world.watch->EndTick() && (int32_t)plain.at.size() <= RunWatch::kLongestTimeline) {
        world.Tick();
        if (world.run->tick != (int32_t)plain.at.size()) {
            ADD_FAILURE() << "a clock tick at the normal speed ran from tick " << plain.at.size() - 1 << " to "
                          << world.run->tick;
            return plain;
        }
        plain.at.push_back(Capture(world));
        if (plain.firstBreak < 0 && world.run->firstBroken >= 0) plain.firstBreak = world.run->tick;
        if (plain.verdictTick < 0 && world.run->Judge().state != RunState::kUndecided)
            plain.verdictTick = world.run->tick;
    }
    plain.end = world.run->tick;
    plain.verdict = world.run->Judge();
    plain.interval = world.watch->keyframes ? world.watch->keyframes->interval : 0;
    // The run holds at its end.
    world.Tick();
    EXPECT_EQ(world.run->tick, plain.end) << "the run went on past its end";
    return plain;
}

// The case's point, on its plain run.
void CheckCase(const Case& c, const PlainRun& plain) {
    ASSERT_GE(plain.verdictTick, 0) << c.name << ": no verdict";
    EXPECT_EQ(plain.end, plain.verdictTick + RunWatch::kTicksAfterVerdict) << c.name;
    ASSERT_GT(plain.interval, 0) << c.name << ": the run keeps no keyframes";
    if (c.shows == Shows::kPass) {
        EXPECT_EQ(plain.verdict.state, RunState::kPassed) << c.name << ": " << VerdictText(plain.verdict);
        return;
    }
    EXPECT_EQ(plain.verdict.state, RunState::kFailed) << c.name << ": " << VerdictText(plain.verdict);
    EXPECT_GE(plain.firstBreak, 0) << c.name << ": no beam broke";
    EXPECT_LT(plain.firstBreak, plain.verdictTick) << c.name << ": no beam broke before the verdict";
    if (c.shows == Shows::kBreakThenDerail) {
        const int32_t lastKeyframe = (plain.verdictTick - 1) / plain.interval * plain.interval;
        EXPECT_GE(lastKeyframe, plain.firstBreak) << c.name << ": no keyframe between the break and the verdict";
    }
    if (c.shows == Shows::kFallingPassengers) {
        bool kept = false;
        for (size_t t = 0; t < plain.at.size(); t += (size_t)plain.interval)
            kept = kept || plain.at[t].objects.find("passenger") != std::string::npos;
        EXPECT_TRUE(kept) << c.name << ": no keyframe's tick sees a falling passenger";
    }
}

// What the player does on the timeline.
struct Move {
    enum Kind { kJumpTo, kJumpBy, kStepBack, kStepForward, kTogglePause } kind;
    int32_t ticks;
};

std::string Describe(const Move& m) {
    switch (m.kind) {
    case Move::kJumpTo: return "JumpTo(" + std::to_string(m.ticks) + ")";
    case Move::kJumpBy: return "JumpBy(" + std::to_string(m.ticks) + ")";
    case Move::kStepBack: return "StepBack()";
    case Move::kStepForward: return "StepForward()";
    case Move::kTogglePause: return "TogglePause()";
    }
    return "?";
}

// Forward and back across the keyframes, the first broken beam and the
// verdict, to both ends and past them, by seconds, by single ticks while
// paused, and to scattered ticks.
std::vector<Move> Moves(const PlainRun& plain) {
    const int32_t end = plain.end, verdict = plain.verdictTick, interval = plain.interval;
    std::vector<Move> m = {
        // Past the end before the run has shown where its end is: the jump
        // finds the verdict on the way and stops at the end.
        {Move::kJumpTo, end + 500},
        {Move::kJumpTo, 0},
        {Move::kJumpTo, -30},
        {Move::kJumpTo, end + 1},
    };
    if (plain.firstBreak >= 0) {
        const int32_t b = plain.firstBreak;
        for (int32_t t : {b + 1, b, b - 1, b + 1}) m.push_back({Move::kJumpTo, t});
    }
    for (int32_t t : {verdict + 1, verdict - 1, verdict, verdict + 40, verdict - 40}) m.push_back({Move::kJumpTo, t});
    for (int32_t t : {interval - 1, interval, interval + 1, 2 * interval - 1, 2 * interval, interval})
        m.push_back({Move::kJumpTo, t});
    for (int32_t d : {30, 30, -30, -30, -30, -100000, 100000}) m.push_back({Move::kJumpBy, d});
    m.push_back({Move::kTogglePause, 0});
    std::vector<int32_t> around = {verdict};
    if (plain.firstBreak >= 0) around.push_back(plain.firstBreak);
    for (int32_t t : around) {
        m.push_back({Move::kJumpTo, t + 2});
        for (int32_t i = 0; i < 4; i++) m.push_back({Move::kStepBack, 0});
        for (int32_t i = 0; i < 4; i++) m.push_back({Move::kStepForward, 0});
    }
    // At the ends single ticks stop.
    m.push_back({Move::kJumpTo, 0});
    m.push_back({Move::kStepBack, 0});
    m.push_back({Move::kStepForward, 0});
    m.push_back({Move::kJumpTo, end});
    m.push_back({Move::kStepForward, 0});
    m.push_back({Move::kStepBack, 0});
    m.push_back({Move::kTogglePause, 0});
    // Scattered, by a fixed sequence.
    uint32_t seed = 12345;
    for (int32_t i = 0; i < 16; i++) {
        seed = seed * 1103515245u + 12345u;
        m.push_back({Move::kJumpTo, (int32_t)((seed >> 8) % (uint32_t)(end + 1))});
    }
    return m;
}

// The tick a move lands on, from tick `now` on a timeline whose end the
// jumped world has seen.
int32_t Landing(const Move& m, int32_t now, int32_t end) {
    int32_t t = now;
    if (m.kind == Move::kJumpTo) t = m.ticks;
    if (m.kind == Move::kJumpBy) t = now + m.ticks;
    if (m.kind == Move::kStepBack) t = now - 1;
    if (m.kind == Move::kStepForward) t = now + 1;
    return t < 0 ? 0 : t > end ? end : t;
}

void Make(World& world, const Move& m) {
    RunWatch& watch = *world.watch;
    switch (m.kind) {
    case Move::kJumpTo: watch.JumpTo(m.ticks); break;
    case Move::kJumpBy: watch.JumpBy(m.ticks); break;
    case Move::kStepBack: watch.StepBack(); break;
    case Move::kStepForward: watch.StepForward(); break;
    case Move::kTogglePause: watch.TogglePause(); break;
    }
}

// The frames of a jump under way, as the game runs them: the jump carried
// on, the clock tick, the drawing.
void FinishJump(Session& session, World& world) {
    for (int32_t frame = 0; frame < 20 && world.watch->Jumping(); frame++) {
        world.watch->ContinueJump();
        if (!world.watch->Jumping()) break;
        world.Tick();
        session.Frame(world);
    }
    EXPECT_FALSE(world.watch->Jumping()) << "a jump did not end";
}

struct Screens {
    uint8_t resultShown = 0;
    int32_t markerTop = 0, markerSpeed = 0;   // the tower's, before the drawing
};

Screens ScreenState(const World& world) {
    Screens s;
    if (world.mode == kModeTower) {
        const TowerScreen* tower = static_cast<const TowerScreen*>(world.screen);
        s = Screens{tower->resultShown, tower->markerTop, tower->markerSpeed};
    } else {
        s.resultShown = static_cast<const BridgeScreen*>(world.screen)->resultShown;
    }
    return s;
}

// The plain run's pictures at the ticks asked for, from a second plain run
// whose in-game screen is updated every clock tick, as the game's frames at
// the normal speed update it; its state must be the first run's, drawings
// and all.
struct PlainPictures {
    std::vector<Picture> scene, whole;   // by tick; empty where not asked for
    std::vector<Screens> screens;        // before the whole picture's drawing, its panel after
};

PlainPictures DrawPlainRun(Session& session, World& world, const PlainRun& plain, const std::vector<bool>& wanted) {
    PlainPictures p;
    p.scene.resize(plain.at.size());
    p.whole.resize(plain.at.size());
    p.screens.resize(plain.at.size());
    session.StartRun(world);
    for (int32_t t = 0;; t++) {
        EXPECT_EQ(world.run->tick, t);
        if (wanted[t]) {
            p.scene[t] = session.Scene(world);
            p.screens[t] = ScreenState(world);
            p.whole[t] = session.Whole(world);
            p.screens[t].resultShown = ScreenState(world).resultShown;
        } else {
            world.screen->Update();
        }
        const std::string difference = Difference(plain.at[t], Capture(world));
        if (!difference.empty()) {
            ADD_FAILURE() << "drawing the plain run changed its state at tick " << t
                          << " (a jump draws nothing between the ticks it runs again): " << difference;
            return p;
        }
        if (t >= plain.end) break;
        world.Tick();
    }
    return p;
}

class RunRewind : public ::testing::TestWithParam<Case> {};

TEST_P(RunRewind, JumpsLandOnThePlainRunsStateAndPicture) {
    const Case& c = GetParam();
    Session session;
    World* plainWorld = session.Open(c);
    ASSERT_NE(plainWorld, nullptr);
    const PlainRun plain = RecordPlainRun(session, *plainWorld);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(CheckCase(c, plain));
    const std::vector<Move> moves = Moves(plain);

    std::vector<bool> wanted(plain.at.size(), false);
    {
        int32_t now = 0;
        for (const Move& m : moves) {
            now = Landing(m, now, plain.end);
            wanted[now] = true;
        }
    }
    // A second run in the same World would not be the same run: a beam's
    // stress and the last creak's step carry over into the next run, as
    // designed. Each run here has a World of its own.
    plainWorld = session.Open(c);
    ASSERT_NE(plainWorld, nullptr);
    const PlainPictures pictures = DrawPlainRun(session, *plainWorld, plain, wanted);
    ASSERT_FALSE(HasFailure());

    World* world = session.Open(c);
    ASSERT_NE(world, nullptr);
    session.StartRun(*world);
    int32_t now = 0, shown = 0;
    // Whole pictures compared with the panels closed and open, and skipped
    // where the two screens' panels differ.
    int32_t closedCompared = 0, openCompared = 0, skipped = 0;
    for (size_t i = 0; i < moves.size() && shown < kMostMismatchesShown; i++) {
        const Move& m = moves[i];
        const std::string where =
            "move " + std::to_string(i) + ", " + Describe(m) + " from tick " + std::to_string(world->run->tick);
        Make(*world, m);
        if (i == 0 && plain.end > RunWatch::kJumpTicksPerFrame) {
            EXPECT_TRUE(world->watch->Jumping()) << where << ": a long jump goes on in the next frames";
        }
        FinishJump(session, *world);
        now = Landing(m, now, plain.end);
        ASSERT_EQ(world->run->tick, now) << where;
        const Picture scene = session.Scene(*world);
        const Screens& plainScreen = pictures.screens[now];
        if (world->mode == kModeTower) {
            TowerScreen* tower = static_cast<TowerScreen*>(world->screen);
            tower->markerTop = plainScreen.markerTop;
            tower->markerSpeed = plainScreen.markerSpeed;
        }
        const Picture whole = session.Whole(*world);
        const std::string state = Difference(plain.at[now], Capture(*world));
        if (!state.empty()) {
            ADD_FAILURE() << where << ": the state at tick " << now << " is not the plain run's: " << state;
            shown++;
            continue;
        }
        const std::string sceneDifference = PictureDifference(pictures.scene[now], scene);
        if (!sceneDifference.empty()) {
            ADD_FAILURE() << where << ": the scene at tick " << now << " is not the plain run's: " << sceneDifference;
            shown++;
        }
        if (ScreenState(*world).resultShown != plainScreen.resultShown) {
            skipped++;
            continue;
        }
        (plainScreen.resultShown ? openCompared : closedCompared)++;
        const std::string difference = PictureDifference(pictures.whole[now], whole);
        if (!difference.empty()) {
            ADD_FAILURE() << where << ": the whole picture at tick " << now << " (result panel "
                          << (plainScreen.resultShown ? "open" : "closed")
                          << ") is not the plain run's: " << difference;
            shown++;
        }
    }
    EXPECT_GT(closedCompared, 0) << "no whole picture was compared before the verdict";
    // A pass opens its panel at once, so the panels agree after the verdict.
    if (c.shows == Shows::kPass) {
        EXPECT_GT(openCompared, 0) << "no whole picture was compared after the verdict";
    }
    std::printf("%s: %zu moves; whole pictures compared %d with the panel closed, %d open, %d skipped\n", c.name,
                moves.size(), closedCompared, openCompared, skipped);
}

// Plays from where the run is to its end, one clock tick at a time; the
// state must be the plain run's at every tick the run is seen at, and the
// verdict its verdict.
void PlayToTheEnd(World& world, const PlainRun& plain, const std::string& way) {
    int32_t shown = 0;
    for (int32_t clock = 0; clock <= 4 * (plain.end + 1) && shown < kMostMismatchesShown; clock++) {
        const int32_t tick = world.run->tick;
        ASSERT_LE(tick, plain.end) << way;
        const std::string difference = Difference(plain.at[tick], Capture(world));
        if (!difference.empty()) {
            ADD_FAILURE() << way << ": the state at tick " << tick << " is not the plain run's: " << difference;
            shown++;
        }
        if (tick == plain.end) break;
        world.Tick();
    }
    EXPECT_EQ(world.run->tick, plain.end) << way << ": the run did not reach its end";
    EXPECT_EQ(VerdictText(world.run->Judge()), VerdictText(plain.verdict)) << way;
    world.Tick();
    EXPECT_EQ(world.run->tick, plain.end) << way << ": the run went on past its end";
}

TEST_P(RunRewind, PlayingOnAfterJumpsAndAtEverySpeedReachesThePlainVerdict) {
    const Case& c = GetParam();
    Session session;
    World* plainWorld = session.Open(c);
    ASSERT_NE(plainWorld, nullptr);
    const PlainRun plain = RecordPlainRun(session, *plainWorld);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(CheckCase(c, plain));
    World* world = session.Open(c);
    ASSERT_NE(world, nullptr);
    RunWatch& watch = *world->watch;

    // A jump to the end replaced, while still under way, by one to the
    // middle; then playing on.
    session.StartRun(*world);
    watch.JumpTo(plain.end);
    if (plain.end > RunWatch::kJumpTicksPerFrame) {
        EXPECT_TRUE(watch.Jumping()) << "a jump of " << plain.end << " ticks ended in one frame";
    }
    watch.JumpTo(plain.verdictTick / 2);
    FinishJump(session, *world);
    EXPECT_EQ(world->run->tick, plain.verdictTick / 2);
    PlayToTheEnd(*world, plain, "on from a jump that replaced another");

    // Back from the end to before the first break (or the verdict), then on.
    const int32_t back = (plain.firstBreak >= 0 ? plain.firstBreak : plain.verdictTick) - 20;
    watch.JumpTo(back);
    FinishJump(session, *world);
    EXPECT_EQ(world->run->tick, back);
    PlayToTheEnd(*world, plain, "on from a jump back");

    // Paused and stepped back over a keyframe, then played on.
    watch.JumpTo(plain.interval + 1);
    FinishJump(session, *world);
    watch.TogglePause();
    for (int32_t i = 0; i < 3; i++) {
        watch.StepBack();
        FinishJump(session, *world);
    }
    EXPECT_EQ(world->run->tick, plain.interval - 2);
    watch.TogglePause();
    PlayToTheEnd(*world, plain, "on from single ticks back");

    static const char* const kSpeedNames[RunWatch::kSpeedCount] = {"a quarter", "normal", "double", "fourfold",
                                                                   "eightfold"};
    for (int32_t speed = RunWatch::kQuarter; speed < RunWatch::kSpeedCount; speed++) {
        world = session.Open(c);
        ASSERT_NE(world, nullptr);
        session.StartRun(*world);
        world->watch->SetSpeed(speed);
        PlayToTheEnd(*world, plain, std::string("from the start at ") + kSpeedNames[speed] + " speed");
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RunRewind, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
