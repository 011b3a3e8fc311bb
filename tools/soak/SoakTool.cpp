// The soak subcommand: every level of the packs in turn, played in this
// process by the game shell on a headless backend: the reference structure
// built stroke by stroke, tested, reset, partly undone and rebuilt, saved to
// a slot and loaded back, left for the title, loaded again and passed on to
// the next level. At the title, where no level is held, the game's heap must
// be back at the same bytes in use after every level; it must pass its
// integrity check at every stage, and its peak must stay well under the block.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Heap.h"
#include "game/GameShell.h"
#include "game/ReferenceStrokes.h"
#include "platform/Backend.h"
#include "platform/InstallPath.h"
#include "platform/UserDir.h"
#include "screens/ingame/RunStrip.h"
#include "tools/Tools.h"
#include "tools/soak/SoakRun.h"
#include "world/GamePacks.h"

namespace {
const char kSoakUsage[] =
    "usage: beamset-tools soak --data DIR --reference DIR [--user-dir DIR] [--first N]\n"
    "                          [--levels N] [--test-frames N] [--pack NAME]... [--shots DIR]\n"
    "Plays levels --first (default 0) to --levels - 1 (default 20) of each pack\n"
    "(default: Bridges.exp, Towers.exp, Suspension.exp) in this process, headless,\n"
    "through the game's own input path. Each level: its reference structure\n"
    "(DIR/<Bridge|Tower|Suspension>N.grd) built with stylus strokes in a player's\n"
    "order (the deck first, then outward from the anchors), tested for\n"
    "T frames (default 150), watched on the run controls (back to the start,\n"
    "to the timeline's end, back, on at x2), reset, the last strokes undone and built again,\n"
    "saved to slot 1 and loaded back from the pause menu, left for the title\n"
    "(where the heap is read), loaded again from the main menu, tested until it\n"
    "passes and on to the next level. A level that does not pass ends the game\n"
    "session; the next starts at the following level. A session that stops\n"
    "before the pack's end leaves the next level for the title, as the pack's\n"
    "end does, so no session ends with a level held. The player's files go to\n"
    "DIR/<pack>-<first level of the session>/ (default: a new directory under\n"
    "/tmp, removed at the end). --shots DIR writes every frame's picture.\n"
    "Prints a line per level, per session and per pack: beams built, the heap's\n"
    "bytes in use, its high-water mark, frames and integrity checks passed.\n"
    "Exit status 0 when every level played through with its save written, the\n"
    "heap passed every integrity check (a failed one stops the program), its\n"
    "bytes in use at the title were the same after every level of a session,\n"
    "and its peak stayed under half the block over a session's start (under\n"
    "three quarters in all); 1 otherwise; 2 bad input.\n";

const int32_t kMostLevels = 20;

// Places on the in-game screen, from the widgets' anchors and sizes.
const Point kBriefingStart = {296 - 2, 186 + 16 / 2};   // large-font label ending at (296, 186)
const Point kMenuButton = {2 + 16 / 2, 2 + 16 / 2};
const Point kZoomOut = {38 + 16 / 2, 2 + 16 / 2};
const Point kTestButton = {100, 2 + 22 / 2};            // the stop button takes its place in a test
const Point kMaterialBox = {275 + 32 / 2, 34 + 32 / 2};
const Point kUndoButton = {276 + 30 / 2, 2 + 30 / 2};
const Point kPauseLoad = {320 >> 1, 80 + 16 / 2};
const Point kPauseSave = {320 >> 1, 100 + 16 / 2};
const Point kPauseLeave = {320 >> 1, 140 + 16 / 2};
const Point kSlotOne = {80 + 160 / 2, 40 + 28 / 2};
// The overwrite question's Yes: a 22-high button centred 60 left of the
// middle of the 300-wide box at (10, 38), 88 below its top.
const Point kOverwriteYes = {10 + 300 / 2 - 60, 38 + 88 + 22 / 2};
const Point kNextLevel = {160 - 2, 166 + 16 / 2};          // the result panel's label ending at (160, 166)
// The run controls strip.
const int32_t kStripMiddle = RunStrip::kTop + RunStrip::kHeight / 2;
const Point kStripHome = {RunStrip::kLeft + RunStrip::kButtonWidth / 2, kStripMiddle};
const Point kStripSpeed = {RunStrip::kSpeedLeft + RunStrip::kSpeedWidth / 2, kStripMiddle};
const Point kStripTimelineEnd = {RunStrip::kTimelineLeft + RunStrip::kTimelineWidth - 1, kStripMiddle};
// Title and main menu.
const Point kTitleMenu = {(320 - 1) - 100, (240 - 1) - 60 + 22 / 2};
const Point kMenuLoad = {80, 80 + 18 / 2};
const Point kCompleteButton = {(320 - 1) - 100, (240 - 1) - 24 + 22 / 2};

const int32_t kPassFrames = 1500;   // a train crosses within 30 seconds; a tower is judged after 250 frames

const int32_t kUndoDepth = 5;   // the undo history holds five snapshots

struct SoakOptions {
    const char* data = nullptr;
    const char* reference = nullptr;
    const char* userDir = nullptr;
    const char* shots = nullptr;
    int32_t first = 0;
    int32_t levels = kMostLevels;
    int32_t testFrames = 150;
    std::vector<const char*> packs;
};

int BadInput(const std::string& why) {
    std::fprintf(stderr, "beamset-tools soak: %s\n", why.c_str());
    return 2;
}

bool ParseCount(const char* text, int32_t low, int32_t high, int32_t* out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high) return false;
    *out = (int32_t)v;
    return true;
}

int ParseOptions(int argc, char** argv, SoakOptions* o) {
    for (int i = 0; i < argc; i += 2) {
        std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) return BadInput("option '" + a + "' needs a value (see --help)");
        if (a == "--data") {
            o->data = value;
        } else if (a == "--reference") {
            o->reference = value;
        } else if (a == "--user-dir") {
            o->userDir = value;
        } else if (a == "--shots") {
            o->shots = value;
        } else if (a == "--levels") {
            if (!ParseCount(value, 1, kMostLevels, &o->levels)) return BadInput(std::string("levels '") + value + "' is not a number from 1 to 20");
        } else if (a == "--first") {
            if (!ParseCount(value, 0, kMostLevels - 1, &o->first)) return BadInput(std::string("first level '") + value + "' is not a number from 0 to 19");
        } else if (a == "--test-frames") {
            if (!ParseCount(value, 1, 100000, &o->testFrames)) return BadInput(std::string("test frames '") + value + "' is not a number from 1 to 100000");
        } else if (a == "--pack") {
            bool known = false;
            known = FindGamePack(value) != nullptr;
            if (!known) return BadInput(std::string("pack '") + value + "' is none of Bridges.exp, Towers.exp, Suspension.exp");
            o->packs.push_back(value);
        } else {
            return BadInput("unknown option '" + a + "' (see --help)");
        }
    }
    if (!o->data || !o->reference) return BadInput("--data and --reference are required (see --help)");
    if (o->packs.empty()) {
        for (const GamePack& pack : kGamePacks) o->packs.push_back(pack.packName);
    }
    return 0;
}

// Steps of one level, all tagged with it.
class Steps {
public:
    explicit Steps(std::vector<SoakStep>* out) : out(out) {}
    void Level(int32_t l) { level = l; }
    void Tap(Point p) { Add({SoakStep::kTap, p, {}, 0, "", 0}); }
    void Stroke(const ReferenceStroke& s) { Add({SoakStep::kStroke, s.from, s.to, 0, "", 0}); }
    void Wait(int32_t frames) { Add({SoakStep::kWait, {}, {}, frames, "", 0}); }
    void Mark(const char* name) { Add({SoakStep::kMark, {}, {}, 0, name, 0}); }
    void CloseBriefing() { Add({SoakStep::kCloseBriefing, kBriefingStart, {}, 0, "", 0}); }
    void AwaitPass(int32_t frames) { Add({SoakStep::kAwaitPass, {}, {}, frames, "", 0}); }
    void Quit() { Add({SoakStep::kQuit, {}, {}, 0, "", 0}); }

private:
    void Add(SoakStep s) {
        s.level = level;
        out->push_back(s);
    }
    std::vector<SoakStep>* out;
    int32_t level = 0;
};

// The strokes from..to, stepping the material box from material to each
// stroke's material, and back at the end.
void Build(Steps& steps, const std::vector<ReferenceStroke>& strokes, size_t from, size_t to, int32_t start) {
    int32_t material = start;
    auto select = [&](int32_t wanted) {
        while (material != wanted) {
            steps.Tap(kMaterialBox);
            material = (material + 1) % 3;
        }
    };
    for (size_t i = from; i < to; i++) {
        select(strokes[i].material);
        steps.Stroke(strokes[i]);
    }
    select(start);
}

// The material the box shows once the level has loaded with the box on
// current: as the World does on a level's load, the first the level allows,
// looking upward from current.
int32_t StartMaterial(const ReferenceStrokePlan& plan, int32_t current) {
    for (int32_t i = 0; i < 3; i++) {
        if (plan.beamLimits[current] == 0) current = (current + 1) % 3;
    }
    return current;
}

// One level from its briefing to the next level's briefing (or, after the
// pack's last level, the level complete screen). The level loads with the
// material box on *material; left on the material the next level loads with.
// slotUsed: slot 1 holds an earlier level's save, so saving asks first.
void LevelSteps(Steps& steps, const ReferenceStrokePlan& plan, int32_t testFrames, int32_t* material,
                bool slotUsed) {
    const std::vector<ReferenceStroke>& strokes = plan.strokes;
    int32_t start = StartMaterial(plan, *material);
    size_t undone = std::min<size_t>(kUndoDepth, std::max<size_t>(1, strokes.size() / 3));
    steps.Wait(3);
    steps.CloseBriefing();
    if (plan.zoomedOut) steps.Tap(kZoomOut);
    Build(steps, strokes, 0, strokes.size(), start);
    steps.Mark("built");
    steps.Tap(kTestButton);
    steps.Wait(testFrames);
    // Watched: back to the start, a jump to the timeline's end (through
    // ticks not run yet), back again, and on at twice the speed.
    steps.Tap(kStripHome);
    steps.Wait(2);
    steps.Tap(kStripTimelineEnd);
    steps.Wait(4);
    steps.Tap(kStripHome);
    steps.Tap(kStripSpeed);
    steps.Wait(30);
    steps.Mark("tested");
    steps.Tap(kTestButton);   // stop: the structure as built again
    for (size_t i = 0; i < undone; i++) steps.Tap(kUndoButton);
    steps.Mark("undone");
    Build(steps, strokes, strokes.size() - undone, strokes.size(), start);
    steps.Mark("rebuilt");
    // Saved and loaded back from the pause menu.
    steps.Tap(kMenuButton);
    steps.Tap(kPauseSave);
    steps.Tap(kSlotOne);
    if (slotUsed) steps.Tap(kOverwriteYes);
    steps.Wait(4);
    steps.Tap(kMenuButton);
    steps.Tap(kPauseLoad);
    steps.Tap(kSlotOne);
    steps.Wait(4);
    steps.CloseBriefing();
    steps.Mark("loaded");
    // Out to the title, where no level is held: the same heap every time.
    steps.Tap(kMenuButton);
    steps.Tap(kPauseLeave);
    steps.Wait(10);
    steps.Mark("title");
    // Back in through the main menu's load, tested to a pass, on to the next level.
    steps.Tap(kTitleMenu);
    steps.Tap(kMenuLoad);
    steps.Tap(kSlotOne);
    steps.Wait(4);
    steps.CloseBriefing();
    steps.Mark("reloaded");
    steps.Tap(kTestButton);
    steps.AwaitPass(kPassFrames);
    steps.Tap(kNextLevel);
    steps.Wait(6);
    // The load made a new World, whose box starts on the first material.
    *material = StartMaterial(plan, 0);
}

const SoakMark* FindMark(const SoakRun& run, int32_t level, const char* name) {
    for (const SoakMark& m : run.Marks()) {
        if (m.level == level && m.name == name) return &m;
    }
    return nullptr;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

struct PackFigures {
    int32_t levels = 0;
    int32_t passedLevels = 0;
    int32_t sessions = 0;
    int64_t frames = 0;
    int32_t checks = 0;
    int32_t builtWhole = 0;
    uint32_t highWater = 0;   // of the process
    uint32_t peak = 0;        // over a session's start: what the game itself needed
    std::vector<uint32_t> atTitle;   // over the bytes in use when the session started
    std::vector<uint32_t> kept;      // what a session leaves in the heap after the shell ends
};

std::string Figures(const std::vector<uint32_t>& v) {
    if (v.empty()) return "none";
    uint32_t low = *std::min_element(v.begin(), v.end()), high = *std::max_element(v.begin(), v.end());
    if (low == high) return std::to_string(low) + " every time";
    return "from " + std::to_string(low) + " to " + std::to_string(high) + " (differs)";
}

// One game session from level first to the pack's end, or to the first level
// that does not pass; returns the level to start the next session at.
int32_t SoakSession(const SoakOptions& o, const char* pack, int32_t first, PackFigures* figures, bool* ok) {
    std::vector<ReferenceStrokePlan> plans;
    std::vector<SoakStep> list;
    Steps steps(&list);
    int32_t last = first;
    int32_t material = 0;   // a new World's
    for (int32_t level = first; level < o.levels; level++) {
        ReferenceStrokePlan plan;
        std::string why;
        ReferenceStrokeOptions order;
        order.playerOrder = true;   // the deck first, then outward from the anchors
        if (!PlanReferenceStrokes(o.data, o.reference, pack, level, &plan, &why, order)) {
            std::printf("%s %d: FAILED %s\n", pack, level, why.c_str());
            *ok = false;
            break;
        }
        steps.Level(level);
        LevelSteps(steps, plan, o.testFrames, &material, level != first);
        plans.push_back(plan);
        last = level + 1;
    }
    if (plans.empty()) return first + 1;
    steps.Level(last);
    if (last == kMostLevels) {
        // The pack's end: the level complete screen, then the title.
        steps.Wait(10);
        steps.Tap(kCompleteButton);
        steps.Wait(10);
    } else {
        // Stopping before the pack's end, the session also leaves for the
        // title, so every session ends where no level is held: a level left
        // open at the end stays in the heap (the game leaves its World there
        // at exit), and those bytes would shift the next session's first-fit
        // layout and with it the bytes in use that the title check compares.
        steps.Wait(3);
        steps.CloseBriefing();
        steps.Tap(kMenuButton);
        steps.Tap(kPauseLeave);
        steps.Wait(10);
    }
    steps.Quit();

    std::string userDir = std::string(o.userDir) + "/" + pack + "-" + std::to_string(first);
    if (!SetUserDirectory(userDir.c_str())) {
        std::printf("%s %d: FAILED the player's directory '%s' cannot be used\n", pack, first, userDir.c_str());
        *ok = false;
        return last;
    }
    int32_t planned = 0;
    for (const SoakStep& s : list) planned += s.kind == SoakStep::kWait ? s.frames : s.kind == SoakStep::kAwaitPass ? kPassFrames : 5;
    Heap& heap = ProgramHeap();
    const uint32_t atStart = heap.BytesInUse();
    SoakRun run(list, planned + 600);
    if (o.shots) run.shotDir = o.shots;
    GameMode mode = kModeTrain;
    ModeOfPack(pack, &mode);
    LevelStart start = {pack, mode, first};
    SetPlatformBackend(&run);
    int status = RunGameShell(&start);
    SetPlatformBackend(nullptr);
    SetUserDirectory(nullptr);
    heap.CheckIntegrity();   // stops the program with one line when the lists are broken

    figures->sessions++;
    figures->frames += run.Frames();
    figures->checks += run.IntegrityChecks() + 1;
    figures->highWater = std::max(figures->highWater, heap.HighWaterMark());
    figures->peak = std::max(figures->peak, heap.HighWaterMark() - atStart);
    figures->kept.push_back(heap.BytesInUse() - atStart);
    bool saved = FileExists(userDir + "/SavedGame1");
    for (int32_t level = first; level < last; level++) {
        uint32_t beams = (uint32_t)plans[level - first].strokes.size();
        const SoakMark *built = FindMark(run, level, "built"), *undone = FindMark(run, level, "undone"),
                       *rebuilt = FindMark(run, level, "rebuilt"), *loaded = FindMark(run, level, "loaded"),
                       *title = FindMark(run, level, "title"), *reloaded = FindMark(run, level, "reloaded");
        bool played = built && rebuilt && loaded && title && reloaded;
        if (!played && run.StuckLevel() != level) break;   // the session ended before this level
        bool passed = run.StuckLevel() != level;
        // What the soak asks of a level is that it plays through; a beam the
        // strokes could not place, or a test that does not pass, is reported.
        bool levelOk = status == 0 && played && saved;
        std::printf("%s %d: %s beams=%u built=%u undone=%u rebuilt=%u loaded=%u reloaded=%u passed=%s "
                    "inUse(built)=%u inUse(title)=%u\n",
                    pack, level, levelOk ? "ok" : "FAILED", beams, built ? built->beams : 0,
                    undone ? undone->beams : 0, rebuilt ? rebuilt->beams : 0, loaded ? loaded->beams : 0,
                    reloaded ? reloaded->beams : 0, passed ? "yes" : "no", built ? built->bytesInUse : 0,
                    title ? title->bytesInUse : 0);
        figures->levels++;
        figures->passedLevels += passed ? 1 : 0;
        if (title) {
            figures->atTitle.push_back(title->bytesInUse - atStart);
            // Within one session the heap's layout repeats, so the figure must too;
            // across sessions first-fit rounding may differ by a few bytes.
            const SoakMark* firstTitle = FindMark(run, first, "title");
            levelOk = levelOk && firstTitle && title->bytesInUse == firstTitle->bytesInUse;
        }
        figures->builtWhole += built && built->beams == beams && reloaded && reloaded->beams == beams ? 1 : 0;
        *ok = *ok && levelOk;
    }
    std::printf("%s session from level %d: frames=%d inUse(start)=%u highWater=%u kept after the end=%u%s\n", pack,
                first, run.Frames(), atStart, heap.HighWaterMark(), heap.BytesInUse() - atStart,
                run.Finished() ? "" : run.StuckLevel() >= 0 ? " (a level did not pass)" : " (ran out of frames)");
    std::fflush(stdout);
    *ok = *ok && (run.Finished() || run.StuckLevel() >= 0);
    return run.StuckLevel() >= 0 ? run.StuckLevel() + 1 : last;
}
}  // namespace

int ToolSoak(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::fputs(kSoakUsage, stdout);
        return 0;
    }
    SoakOptions o;
    int status = ParseOptions(argc, argv, &o);
    if (status != 0) return status;
    SetInstallPathOverride(o.data);
    // Each session saves into slot 1 of a player's directory of its own, which
    // must start empty; the scratch one goes when the soak ends.
    char scratch[] = "/tmp/beamset-soak-XXXXXX";
    if (!o.userDir) {
        o.userDir = mkdtemp(scratch);
        if (!o.userDir) return BadInput("cannot make a scratch directory under /tmp");
    }

    Heap& heap = ProgramHeap();
    bool ok = true;
    for (const char* pack : o.packs) {
        PackFigures figures;
        for (int32_t level = o.first; level < o.levels;) level = SoakSession(o, pack, level, &figures, &ok);
        std::printf("pack %s: levels=%d built whole=%d passed=%d sessions=%d frames=%lld inUse(title)=%s over the "
                    "session's start, peak over the session's start=%u, highWater=%u of %u, kept after each "
                    "session=%s, integrity checks passed=%d\n",
                    pack, figures.levels, figures.builtWhole, figures.passedLevels, figures.sessions,
                    (long long)figures.frames, Figures(figures.atTitle).c_str(), figures.peak, figures.highWater,
                    heap.BlockSize(), Figures(figures.kept).c_str(), figures.checks);
        std::fflush(stdout);
        ok = ok && figures.highWater < heap.BlockSize() / 4 * 3 && figures.peak < heap.BlockSize() / 2;
    }
    std::printf("soak: %s\n", ok ? "passed" : "FAILED");
    std::error_code ignored;
    if (o.userDir == scratch) std::filesystem::remove_all(scratch, ignored);
    return ok ? 0 : 1;
}
