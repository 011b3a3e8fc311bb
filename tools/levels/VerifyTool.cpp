// The verify subcommand: one test run of a level, headless, through the same
// World, Map, Structure and Train code as the game, on a virtual clock that
// starts at 0 and moves 33 ms per world update.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Heap.h"
#include "files/FileReader.h"
#include "game/Game.h"
#include "graphics/Surface.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Screenshot.h"
#include "platform/headless/HeadlessBackend.h"
#include "sim/Structure.h"
#include "tools/Tools.h"
#include "world/Map.h"
#include "world/RunDump.h"
#include "world/TestRun.h"
#include "world/Train.h"
#include "world/World.h"
#include "world/WorldScreen.h"

namespace {
const char kVerifyUsage[] =
    "usage: beamset-tools verify --data DIR --pack NAME --level N [--structure FILE.grd]\n"
    "                            [--ticks T] [--dump-at TICK]... [--shot TICK:FILE.png]...\n"
    "Loads level N (from 0) of the pack NAME in the data directory DIR (mode 1 for\n"
    "Towers.exp, mode 0 otherwise), reads the structure file if given, starts the\n"
    "test run and runs one simulation tick per world update on a virtual clock\n"
    "from 0 ms, 33 ms per update, until the verdict or T updates (default 1800,\n"
    "the run's own limit: undecided after 1800 ticks).\n"
    "Bridge packs: passed when the train has crossed, failed when a car derails.\n"
    "Towers: judged 250 ticks after the start, by whether the top of the\n"
    "structure reaches the target line. The verdict is the game's own (its test run).\n"
    "--dump-at K prints a JSON line of the state at the end of tick K (0: before\n"
    "the first tick); --shot K:FILE draws the scene (no in-game screen) then.\n"
    "Ticks after the verdict are not run. Last line:\n"
    "  result=passed|failed|undecided ticks=N steps=S highest=H lowest=L average=A broken=B fallen=F\n"
    "Exit status: 0 passed, 1 failed or undecided, 2 bad input.\n";

// The highest tick number the options accept. The run's own limit is TestRun::kMaxTicks, which is
// only the default for --ticks.
const int32_t kMaxTicks = 1000000;

struct Shot {
    int32_t tick;
    std::string path;
};

// The defaults double as "not given" marks: null for the names and -1 for the level, because 0 is
// a real level. The pointers point into argv and are not copies.
struct VerifyOptions {
    const char* data = nullptr;
    const char* pack = nullptr;
    int32_t level = -1;
    const char* structure = nullptr;
    int32_t ticks = TestRun::kMaxTicks;
    std::vector<int32_t> dumps;
    std::vector<Shot> shots;
};

// Returns the exit status 2, so that a caller can report and leave in one return statement.
int BadInput(const std::string& why) {
    std::fprintf(stderr, "beamset-tools verify: %s\n", why.c_str());
    return 2;
}

// Takes a whole decimal number from low to high and leaves *out alone on failure. Empty text is
// refused first because strtol would read it as 0, so ":a.png" would pass for a shot at tick 0.
// strtol tells an overflow only through errno, hence the reset before the call, and *end is not 0
// when something follows the digits, as in "12x". The range check comes before the narrowing cast.
bool ParseCount(const char* text, int32_t low, int32_t high, int32_t* out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high) return false;
    *out = (int32_t)v;
    return true;
}

// Returns 0 when the options are usable, else the exit status (2).
int ParseOptions(int argc, char** argv, VerifyOptions* o) {
    // Options come in pairs of name and value. The value is fetched before the name is looked at,
    // so a last word on its own is reported as lacking a value even when the name is unknown.
    for (int i = 0; i < argc; i++) {
        std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) return BadInput("option '" + a + "' needs a value (see --help)");
        i++;
        if (a == "--data") {
            o->data = value;
        } else if (a == "--pack") {
            o->pack = value;
        } else if (a == "--level") {
            if (!ParseCount(value, 0, 1000000, &o->level)) return BadInput(std::string("level '") + value + "' is not a number from 0");
        } else if (a == "--structure") {
            o->structure = value;
        } else if (a == "--ticks") {
            if (!ParseCount(value, 0, kMaxTicks, &o->ticks)) return BadInput(std::string("ticks '") + value + "' is not a number from 0 to 1000000");
        } else if (a == "--dump-at") {
            int32_t k;
            if (!ParseCount(value, 0, kMaxTicks, &k)) return BadInput(std::string("dump tick '") + value + "' is not a number from 0");
            o->dumps.push_back(k);
        } else if (a == "--shot") {
            // The first colon splits the value, so the path may hold more of them: "40:a:b.png" is
            // tick 40 and the file "a:b.png".
            const char* colon = std::strchr(value, ':');
            int32_t k;
            if (!colon || colon[1] == 0 || !ParseCount(std::string(value, colon).c_str(), 0, kMaxTicks, &k))
                return BadInput(std::string("shot '") + value + "' is not TICK:FILE.png");
            o->shots.push_back(Shot{k, colon + 1});
        } else {
            return BadInput("unknown option '" + a + "' (see --help)");
        }
    }
    if (!o->data || !o->pack || o->level < 0) return BadInput("--data, --pack and --level are required (see --help)");
    if (std::strlen(o->pack) >= 20) return BadInput(std::string("pack name '") + o->pack + "' is longer than 19 characters");
    if (std::strchr(o->pack, '/') || std::strchr(o->pack, '\\'))
        return BadInput(std::string("pack name '") + o->pack + "' must be a file name inside the data directory");
    return 0;
}

void DumpState(const World& world, int32_t tick) {
    WriteRunDump(stdout, &world, tick);
    std::fflush(stdout);
}

// The scene as the game draws it, without the in-game screen (its panels and
// the tower's height scale belong to the screen, not to the scene).
void DrawScene(World* world) {
    // The pointer goes back right after the draw, so the world updates between two draws run with
    // their screen in place.
    WorldScreen* screen = world->screen;
    world->screen = nullptr;
    world->Draw();
    world->screen = screen;
}

// A run that timed out keeps the undecided state, so it is named here like one stopped by --ticks.
const char* ResultName(RunState state) {
    if (state == RunState::kPassed) return "passed";
    if (state == RunState::kFailed) return "failed";
    return "undecided";
}

// Sets the level up, runs it to its verdict and returns the exit status. The order matters:
// surface and level index before the World, the structure file after the level has loaded, and
// StartTest last.
int RunWith(Game* game, const VerifyOptions& o) {
    uint16_t* pixels = (uint16_t*)HeapAlloc(320 * 240 * sizeof(uint16_t));
    if (!game || !game->surface || !pixels) return BadInput("out of memory");
    game->SetBaseDirectory(o.data);
    // The surface draws straight into pixels, the same buffer atTick writes the shots from.
    game->surface->Setup(320, 240, pixels, 5, 6, 5);

    {
        // A constructor returns no status, so the pack is opened once beforehand. That tells a
        // pack that cannot be opened apart from one without the wanted level.
        FileReader probe(game);
        if (!probe.Open(o.pack, false))
            return BadInput(std::string("cannot open pack '") + o.pack + "' in '" + o.data + "'");
    }
    GameMode mode = kModeTrain;
    ModeOfPack(o.pack, &mode);   // a pack of another name is played as a train level
    // Must be in place before the World is made, since its constructor loads the level with this
    // index.
    game->levelState = new LevelState(game);
    if (!game->levelState) return BadInput("out of memory");
    game->levelState->levelIndex = o.level;
    World* world = new World(game, mode, o.pack);
    if (!world || !world->structure || !world->map) return BadInput("out of memory");
    game->world = world;
    // The world's constructor loaded the level; this is how its LoadLevel fails.
    if (world->map->placementCount == 0 || world->structure->jointCount < 2)
        return BadInput(std::string("pack '") + o.pack + "' has no usable level " + std::to_string(o.level));
    if (mode == kModeTrain && !world->train) return BadInput("out of memory");

    if (o.structure) {
        FileReader reader(nullptr);
        if (!reader.Open(o.structure, false))
            return BadInput(std::string("cannot open structure file '") + o.structure + "'");
        if (!world->structure->Read(reader))
            return BadInput(std::string("structure file '") + o.structure + "' is damaged or does not fit the level");
    }

    // Stays -1 without shots, and then nothing is drawn at all. With shots at 10 and 40 it is 40,
    // and the scene is drawn at every tick from 0 to 40, not just at those two.
    int32_t lastShot = -1;
    for (const Shot& s : o.shots) lastShot = s.tick > lastShot ? s.tick : lastShot;
    // Serves the dumps and shots asked for at this tick. A tick given twice is served twice, and
    // one beyond the end of the run is passed over without a message. False means that a picture
    // could not be written.
    auto atTick = [&](int32_t tick) -> bool {
        for (int32_t k : o.dumps) {
            if (k == tick) DumpState(*world, tick);
        }
        for (const Shot& s : o.shots) {
            if (s.tick != tick) continue;
            if (!WritePng(s.path.c_str(), pixels, 320, 240, 320 * (int32_t)sizeof(uint16_t))) {
                BadInput("cannot write shot '" + s.path + "'");
                return false;
            }
        }
        return true;
    };

    world->StartTest();
    if (lastShot >= 0) DrawScene(world);
    if (!atTick(0)) return 2;
    if (!world->run) return BadInput("out of memory");

    // Judged once before the loop, so that --ticks 0 also has a verdict and figures to print.
    Verdict verdict = world->run->Judge();
    int32_t tick = 0;
    // A timed out run is still undecided, so the reason has to be tested as well. Without it,
    // --ticks 5000 would carry on past the run's own limit.
    while (tick < o.ticks && verdict.state == RunState::kUndecided && verdict.reason != RunReason::kTimedOut) {
        // Time moves before the update, so that each update finds one tick due. At 33 ms a tick
        // the virtual clock stands at 99 ms for the third.
        PlatformSleep(World::kTickMs);
        world->Update();
        tick++;
        // Drawn before atTick, which writes out whatever the pixels hold at that moment.
        if (tick <= lastShot) DrawScene(world);
        if (!atTick(tick)) return 2;
        verdict = world->run->Judge();
    }

    const Structure& s = *world->structure;
    const RunFigures& f = verdict.figures;
    // Printed ahead of the result, which the usage text promises as the last line.
    std::printf("heap inUse=%u highWater=%u\n", ProgramHeap().BytesInUse(), ProgramHeap().HighWaterMark());
    std::printf("result=%s ticks=%d steps=%d highest=%d lowest=%d average=%d broken=%d fallen=%d\n",
                ResultName(verdict.state), tick, s.stepCount, f.highest, f.lowest, f.average, f.broken, f.fallen);
    std::fflush(stdout);
    return verdict.state == RunState::kPassed ? 0 : 1;
}

// The Game is deleted on every way out: its sound speaker comes from the
// system allocator and is only reachable through the Game, so a Game left in
// the heap at exit is a leak of the speaker.
int Run(const VerifyOptions& o) {
    Game* game = new Game;
    int status = RunWith(game, o);
    delete game;
    return status;
}
}

int ToolVerify(int argc, char** argv) {
    // Looked for before the options are parsed, because --help has no value and ParseOptions would
    // refuse it.
    if (WantsHelp(argc, argv)) {
        std::fputs(kVerifyUsage, stdout);
        return 0;
    }
    VerifyOptions options;
    int status = ParseOptions(argc, argv, &options);
    if (status != 0) return status;
    // A virtual clock of our own, at 0 ms: the world's random numbers are
    // seeded from it, so every run of a level is the same.
    HeadlessBackend backend(-1, nullptr);
    // Installed before Run makes the Game and taken away only after Run has deleted it. The
    // backend lives on this stack frame, so the platform must not keep the pointer after the
    // return.
    SetPlatformBackend(&backend);
    status = Run(options);
    SetPlatformBackend(nullptr);
    return status;
}
