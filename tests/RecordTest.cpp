// Recording a session (--record) and replaying it headless: the recording is a
// script of the events the game took and of the clock values it read where a
// headless run would have read others, so the replay shows the same pictures.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/Script.h"
#include "platform/SessionRecorder.h"
#include "tests/ToolRunner.h"
#include "tests/FrontEndRoutes.h"
#include "tests/ScratchDirectory.h"

namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;
const std::string kSource = BEAMSET_SOURCE_DIR;

// The player files of a second start (the intro leads to the title), in dir/run/player.
void PlayerFiles(const ScratchDirectory& dir, const std::string& run) {
    dir.Write(run + "/player/options.dat", Bytes().S32(102).S32(0).S32(6).S32(6).S32(0).S32(0).v);
}

// Runs the game headless inside dir/run on the scratch data and player files;
// stderr in run/err.txt.
int RunHeadless(const ScratchDirectory& dir, const std::string& run, const std::string& arguments) {
    PlayerFiles(dir, run);
    return RunCommand("cd '" + dir.Path(run) + "' && timeout 60 '" + kBuild +
                      "/beamset' --headless --data ../data --user-dir player " + arguments +
                      " > out.txt 2> err.txt");
}

void CopyData(const ScratchDirectory& dir) {
    std::filesystem::copy(kBuild + "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
}

// A session's input as a script, each event a few frames after the last.
struct Session {
    void Tap(routes::Point p) {
        Line("tap " + At(p));
        frame += 4;
    }
    void Stroke(routes::Point from, routes::Point to) {
        Line("down " + At(from));
        frame += 1;
        Line("move " + At(to));
        frame += 1;
        Line("up " + At(to));
        frame += 3;
    }
    void Key(const std::string& name) {
        Line("key " + name);
        frame += 3;
    }
    void Wheel(const std::string& way) {
        Line("wheel " + way);
        frame += 3;
    }
    void Shot(const std::string& name) {
        Line("shot " + name);
        shots.push_back(name);
        frame += 1;
    }
    void Line(const std::string& event) { text += std::to_string(frame) + " " + event + "\n"; }
    static std::string At(routes::Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

    int32_t frame = 2;
    std::string text;
    std::vector<std::string> shots;
};

// The same shots under new names, to be added to a recording.
std::string ReplayShots(const std::string& script, const std::string& prefix) {
    std::string out;
    size_t at = 0;
    while (at < script.size()) {
        size_t end = script.find('\n', at);
        std::string line = script.substr(at, end - at);
        at = end + 1;
        size_t shot = line.find(" shot ");
        if (shot != std::string::npos) out += line.substr(0, shot + 6) + prefix + line.substr(shot + 6) + "\n";
    }
    return out;
}

// The stylus, key and wheel events of a script as text, one per line.
std::string InputEvents(const std::string& text) {
    Script script;
    std::string error;
    EXPECT_TRUE(script.Parse(text.c_str(), &error)) << error;
    std::string out;
    for (const ScriptEvent& e : script.Events()) {
        if (e.verb == kScriptShot || e.verb == kScriptQuit || e.verb == kScriptDump) continue;
        out += std::to_string(e.frame) + " " + std::to_string(e.verb) + " " + std::to_string(e.x) + " " +
               std::to_string(e.y) + " " + std::to_string(e.key) + "\n";
    }
    return out;
}

// The lines of a script that are not comments.
std::string WithoutComments(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line[0] != '#') out += line;
    }
    return out;
}
}  // namespace

// Through the title into the first bridge level: strokes, the wheel, keys,
// the pause menu. The recording holds the script's events and nothing of the
// clock (a headless session reads the virtual clock), and replays to the
// same pictures.
TEST(RecordTest, AHeadlessSessionReplaysToTheSamePictures) {
    ScratchDirectory dir;
    CopyData(dir);
    auto strokes = routes::ReferenceStrokes(dir, "Bridges.exp", 0);
    ASSERT_GE(strokes.size(), 2u);

    Session s;
    s.Tap(routes::kIntroBackdrop);
    s.Tap(routes::kTitlePlay);
    s.Shot("gamemode.png");
    s.Tap(routes::kBridgesRow);
    s.Tap(routes::kBriefingStart);
    s.Shot("level.png");
    s.Stroke(strokes[0].from, strokes[0].to);
    s.Wheel("up");
    s.Shot("zoomed.png");
    s.Wheel("down");
    s.Stroke(strokes[1].from, strokes[1].to);
    s.Shot("built.png");
    s.Key("ctrl+z");
    s.Shot("undone.png");
    s.Key("escape");
    s.Shot("paused.png");
    s.Key("escape");
    s.frame += 20;
    s.Shot("later.png");
    s.Line("quit");
    dir.Write("original/s.txt", s.text);
    ASSERT_EQ(RunHeadless(dir, "original", "--script s.txt --record rec.txt"), 0) << dir.ReadText("original/err.txt");
    EXPECT_EQ(dir.ReadText("original/err.txt"), "");

    std::string recording = dir.ReadText("original/rec.txt");
    EXPECT_EQ(InputEvents(recording), InputEvents(s.text)) << recording;
    EXPECT_EQ(recording.find(" clock "), std::string::npos) << recording;
    EXPECT_NE(recording.find(std::to_string(s.frame) + " quit\n"), std::string::npos) << recording;

    dir.Write("replay/rec.txt", recording + ReplayShots(s.text, "replay-"));
    ASSERT_EQ(RunHeadless(dir, "replay", "--script rec.txt"), 0) << dir.ReadText("replay/err.txt");
    for (const std::string& shot : s.shots) {
        std::vector<uint8_t> original = dir.Read("original/" + shot);
        ASSERT_FALSE(original.empty()) << shot;
        EXPECT_TRUE(dir.Read("replay/replay-" + shot) == original) << shot;
    }
    // The shots themselves are not the same picture over and over.
    EXPECT_FALSE(dir.Read("original/level.png") == dir.Read("original/built.png"));
}

// A session whose clock was not the virtual clock: the level's random numbers
// seeded from another start time, and one slow frame later on. The recording
// keeps those frames' clock values, and its replay shows the session's
// pictures, not the ones the virtual clock would give.
TEST(RecordTest, AClockUnlikeTheVirtualClockReplaysExactly) {
    ScratchDirectory dir;
    CopyData(dir);
    auto strokes = routes::ReferenceStrokes(dir, "Bridges.exp", 0);
    ASSERT_GE(strokes.size(), 1u);
    const std::string start = "--pack Bridges.exp --level 0 ";

    Session s;
    s.Tap(routes::kBriefingStart);
    s.Shot("level.png");
    s.Stroke(strokes[0].from, strokes[0].to);
    s.frame += 20;
    s.Shot("before.png");
    int32_t slowFrame = s.frame;
    s.frame += 5;
    s.Shot("after.png");
    s.frame += 30;
    s.Shot("later.png");
    s.Line("quit");
    const std::string clock = "0 clock 48211\n" + std::to_string(slowFrame) + " clock 52000\n";
    dir.Write("virtual/s.txt", s.text);
    dir.Write("original/s.txt", clock + s.text);
    ASSERT_EQ(RunHeadless(dir, "virtual", start + "--script s.txt"), 0) << dir.ReadText("virtual/err.txt");
    ASSERT_EQ(RunHeadless(dir, "original", start + "--script s.txt --record rec.txt"), 0)
        << dir.ReadText("original/err.txt");

    // Only the frames whose reads were unlike the virtual clock's have a line.
    std::string recording = dir.ReadText("original/rec.txt");
    Script parsed;
    std::string error;
    ASSERT_TRUE(parsed.Parse(recording.c_str(), &error)) << error;
    ASSERT_EQ(parsed.ClockFrames().size(), 2u) << recording;
    EXPECT_EQ(parsed.ClockFrames()[0].frame, 0);
    EXPECT_EQ(parsed.ClockFrames()[1].frame, slowFrame);
    EXPECT_EQ(parsed.ClockValues()[0], 48211u);
    EXPECT_EQ(parsed.ClockValues()[parsed.ClockFrames()[1].first], 52000u);

    dir.Write("replay/rec.txt", recording + ReplayShots(s.text, "replay-"));
    ASSERT_EQ(RunHeadless(dir, "replay", start + "--script rec.txt --record again.txt"), 0)
        << dir.ReadText("replay/err.txt");
    for (const std::string& shot : s.shots) {
        std::vector<uint8_t> original = dir.Read("original/" + shot);
        ASSERT_FALSE(original.empty()) << shot;
        EXPECT_TRUE(dir.Read("replay/replay-" + shot) == original) << shot;
    }
    // The clock lines mattered: the start time places the scenery.
    EXPECT_FALSE(dir.Read("virtual/level.png") == dir.Read("original/level.png"));
    // Recording the replay gives the recording again.
    EXPECT_EQ(WithoutComments(dir.ReadText("replay/again.txt")), WithoutComments(recording));
}

// A recording that cannot be written costs one line on stderr; the session
// itself goes on and ends as it would have.
TEST(RecordTest, AnUnwritableRecordingIsSaidInOneLineAndTheGameGoesOn) {
    ScratchDirectory dir;
    CopyData(dir);
    std::filesystem::create_directories(dir.Path("run/a-directory"));
    dir.Write("run/s.txt", std::string("0 tap 160 120\n3 shot shot.png\n5 quit\n"));
    for (const char* path : {"no-such-directory/rec.txt", "a-directory"}) {
        std::filesystem::remove(dir.Path("run/shot.png"));
        EXPECT_EQ(RunHeadless(dir, "run", std::string("--script s.txt --record ") + path), 0) << path;
        std::string err = dir.ReadText("run/err.txt");
        EXPECT_EQ(err.rfind(std::string("beamset: cannot write the recording '") + path + "'", 0), 0u) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        EXPECT_TRUE(dir.Exists("run/shot.png")) << path;
    }
    EXPECT_EQ(RunHeadless(dir, "run", "--frames 1 --record"), 2);
    EXPECT_NE(dir.ReadText("run/err.txt").find("--record needs a value"), std::string::npos);
}

// A real window on a virtual X server, on the real clock: a click, a drag, the
// wheel and keys from xdotool, while the game takes a script's shots every ten
// frames and records itself. The recording's headless replay takes the same
// shots byte for byte, the level's scenery (placed from random numbers seeded
// from the clock) and its moving birds and clouds included. About 10 seconds.
TEST(RecordTest, AWindowSessionReplaysHeadlessToTheSamePictures) {
    for (const char* tool : {"xvfb-run", "xdotool"}) {
        if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
    ScratchDirectory dir;
    CopyData(dir);
    auto strokes = routes::ReferenceStrokes(dir, "Bridges.exp", 0);
    ASSERT_GE(strokes.size(), 1u);
    const int32_t scale = 2, frames = 240;
    const std::string start = "--pack Bridges.exp --level 0 ";

    std::string shots, replayShots;
    for (int32_t f = 0; f < frames; f += 10) {
        shots += std::to_string(f) + " shot " + std::to_string(f) + ".png\n";
        replayShots += std::to_string(f) + " shot replay-" + std::to_string(f) + ".png\n";
    }
    auto at = [&](routes::Point p) { return std::to_string(p.x * scale) + " " + std::to_string(p.y * scale); };
    const routes::Point middle = {160, 120};
    dir.Write("window/shots.txt", shots);
    dir.Write("window/steps.txt", "click " + at(routes::kBriefingStart) + "\n" +
                                      "move " + at(routes::kZoomOut) + "\n" +
                                      "drag " + at(strokes[0].from) + " " + at(strokes[0].to) + "\n" +
                                      "wheel up " + at(middle) + "\n" +
                                      "key ctrl+z\n" +
                                      "wheel down " + at(middle) + "\n" +
                                      "key Escape\nkey Escape\n" +
                                      "click " + at(routes::kMaterialBox) + "\n");
    PlayerFiles(dir, "window");
    int status = RunCommand("cd '" + dir.Path("window") +
                            "' && timeout 150 xvfb-run -a -s '-screen 0 1024x768x24' bash '" + kSource +
                            "/tests/record-window-run.sh' . steps.txt '" + kBuild +
                            "/beamset' --data ../data --user-dir player --scale " + std::to_string(scale) +
                            " --frames " + std::to_string(frames) + " " + start +
                            "--script shots.txt --record rec.txt > run.txt 2>&1");
    ASSERT_EQ(status, 0) << dir.ReadText("window/run.txt");
    ASSERT_FALSE(dir.Exists("window/error")) << dir.ReadText("window/error");
    EXPECT_EQ(dir.ReadText("window/status"), "0\n") << dir.ReadText("window/game.err");

    // The window's input is in the recording, and so is its clock.
    std::string recording = dir.ReadText("window/rec.txt");
    EXPECT_NE(recording.find(" down "), std::string::npos) << recording;
    EXPECT_NE(recording.find(" key ctrl+z\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find(" hover " + std::to_string(routes::kZoomOut.x) + " " +
                             std::to_string(routes::kZoomOut.y) + "\n"),
              std::string::npos)
        << recording;
    EXPECT_NE(recording.find("\n0 clock "), std::string::npos) << recording;

    dir.Write("replay/rec.txt", recording + replayShots);
    ASSERT_EQ(RunHeadless(dir, "replay", start + "--script rec.txt"), 0) << dir.ReadText("replay/err.txt");
    for (int32_t f = 0; f < frames; f += 10) {
        std::vector<uint8_t> window = dir.Read("window/" + std::to_string(f) + ".png");
        ASSERT_FALSE(window.empty()) << f;
        EXPECT_TRUE(dir.Read("replay/replay-" + std::to_string(f) + ".png") == window) << "frame " << f;
    }
}

TEST(RecordScriptTest, ClockLinesGiveAFramesReadsTheirValues) {
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("2 clock 500 510   # a slow frame\n"
                        "0 tap 1 1\n"
                        "0 clock 0 4294967295\n"
                        "2 clock 520\n",
                        &error))
        << error;
    // Clock lines are no events; a frame's lines are read one after another.
    EXPECT_EQ(s.Events().size(), 2u);
    ScriptPlayer player;
    player.Start(&s, -1);
    std::string reads;
    for (int32_t frame = 0; frame < 4; frame++) {
        // A frame that reads fewer values than listed drops the rest.
        for (int32_t read = 0; read < (frame == 0 ? 1 : 4); read++) {
            uint32_t v;
            reads += player.TakeClockValue(&v) ? std::to_string(v) + " " : "- ";
        }
        reads += "| ";
        player.FrameDone();
    }
    EXPECT_EQ(reads, "0 | - - - - | 500 510 520 - | - - - - | ");
}

// A bad clock line stops the run with its line number and status 2, as any bad line does.
TEST(RecordScriptTest, BadClockLinesNameTheirLine) {
    for (const char* text : {"0 tap 1 1\n4 clock\n", "0 tap 1 1\n4 clock -1\n", "0 tap 1 1\n4 clock 4294967296\n",
                             "0 tap 1 1\n4 clock 12 x\n", "0 tap 1 1\n4 clock 1.5\n"}) {
        Script s;
        std::string error;
        EXPECT_FALSE(s.Parse(text, &error)) << text;
        EXPECT_EQ(error.rfind("line 2: bad line: 'clock' takes one or more clock values", 0), 0u) << error;
        EXPECT_TRUE(s.Events().empty() && s.ClockFrames().empty()) << text;
    }
    ScratchDirectory dir;
    std::filesystem::create_directories(dir.Path("data"));
    dir.Write("run/s.txt", std::string("0 clock 10\n1 tap 5 5\n3 clock 9 ten\n"));
    EXPECT_EQ(RunHeadless(dir, "run", "--script s.txt"), 2);
    EXPECT_NE(dir.ReadText("run/err.txt").find("s.txt: line 3: bad line: 'clock'"), std::string::npos)
        << dir.ReadText("run/err.txt");
}

// Every key the game knows has a name that reads back as the same key;
// a '#' would start a comment, so it has a word of its own.
TEST(RecordScriptTest, KeyNamesReadBackAsTheirKeys) {
    std::vector<int32_t> codes = {kKeyBackspace, kKeyEnter, kKeyEscape, kKeySpace, kKeyF12, kKeyLeft, kKeyRight, kKeyHome};
    for (int32_t c = 0x21; c < 0x7F; c++) codes.push_back(c);
    for (int32_t code : codes) {
        for (int32_t key : {code, code | kKeyCtrl}) {
            std::string name;
            ASSERT_TRUE(ScriptKeyName(key, &name)) << key;
            Script s;
            std::string error;
            ASSERT_TRUE(s.Parse(("0 key " + name + "\n").c_str(), &error)) << name << ": " << error;
            ASSERT_EQ(s.Events().size(), 1u) << name;
            EXPECT_EQ(s.Events()[0].key, key) << name;
        }
    }
    std::string name;
    EXPECT_TRUE(ScriptKeyName('#', &name));
    EXPECT_EQ(name, "hash");
    EXPECT_TRUE(ScriptKeyName(kKeyHome | kKeyCtrl, &name));
    EXPECT_EQ(name, "ctrl+home");
    EXPECT_FALSE(ScriptKeyName(9, &name));        // a tab: no key of the game's
    EXPECT_FALSE(ScriptKeyName(0x113, &name));
}

// The recorder alone, fed what a window would feed it.
TEST(RecordScriptTest, TheRecorderWritesWhatTheFrameworkHandled) {
    ScratchDirectory dir;
    SessionRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(dir.Path("rec.txt").c_str(), "a test\nwith two lines", &error)) << error;
    auto message = [&](PlatformMessageKind kind, int32_t x, int32_t y, int32_t key = 0, uint8_t repeat = 0,
                       uint8_t byPosition = 0) {
        PlatformMessage m = {};
        m.kind = kind;
        m.x = x;
        m.y = y;
        m.key = key;
        m.repeat = repeat;
        m.byPosition = byPosition;
        recorder.Message(m);
    };
    // Frame 0 reads the virtual clock's values: 0, then 33 after the wait.
    recorder.ClockRead(0);
    message(kMessageStylusDown, 0, 319);   // portrait (0, 319) is landscape (0, 0)
    message(kMessageStylusMove, 239, 0);
    recorder.Slept(33);
    recorder.ClockRead(33);
    recorder.FrameDone();
    // Frame 1: a held key repeats, a key goes up, the window loses the focus:
    // none of it reaches the game (but the repeats of a key by position). The clock is 7 ms late.
    message(kMessageStylusUp, 120, 160);
    message(kMessageKeyDown, 0, 0, '#');
    message(kMessageKeyDown, 0, 0, '#', 1);
    message(kMessageKeyUp, 0, 0, '#');
    message(kMessageDeactivate, 0, 0);
    message(kMessageKeyDown, 0, 0, kKeyCtrl | 'z');
    message(kMessageKeyDown, 0, 0, 9);
    // A key that came by its place repeats as presses of its own.
    message(kMessageKeyDown, 0, 0, kKeyLeft, 0, 1);
    message(kMessageKeyDown, 0, 0, kKeyLeft, 1, 1);
    message(kMessageKeyUp, 0, 0, kKeyLeft, 0, 1);
    recorder.ClockRead(40);
    recorder.Slept(26);
    recorder.ClockRead(66);
    recorder.FrameDone();
    // Frame 2 goes on from the late clock: no line.
    message(kMessageWheel, 0, 0, 0);
    message(kMessageWheel, 0, -1);
    message(kMessageWheel, 0, 2);
    message(kMessageHover, 120, 160);
    message(kMessageHoverEnd, 0, 0);
    recorder.ClockRead(66);
    recorder.Slept(33);
    recorder.ClockRead(99);
    recorder.FrameDone();
    recorder.Finish();
    std::string text = dir.ReadText("rec.txt");
    EXPECT_EQ(text,
              "# a test with two lines\n"
              "0 down 0 0\n"
              "0 move 319 239\n"
              "1 up 159 120\n"
              "1 key hash\n"
              "1 key ctrl+z\n"
              "# frame 1: key code 9 has no name in scripts\n"
              "1 key left\n"
              "1 key left\n"
              "1 clock 40 66\n"
              "2 wheel down\n"
              "2 wheel up\n"
              "2 wheel up\n"
              "2 hover 159 120\n"
              "2 hover off\n"
              "2 quit\n");
    Script s;
    EXPECT_TRUE(s.Parse(text.c_str(), &error)) << error;
}

// The wall clock a session read where it saved: "date" lines give a frame's
// reads their values in order, and the recorder writes one only where a
// replay's virtual wall clock would read something else.
TEST(RecordScriptTest, DateLinesGiveAFramesWallClockReadsAndTheRecorderWritesThem) {
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("3 date 1800000001 -300\n0 tap 1 1\n3 date 1800000002 60   # saved twice\n"
                        "1 date -5 0\n",
                        &error))
        << error;
    EXPECT_EQ(s.Events().size(), 2u);
    ScriptPlayer player;
    player.Start(&s, -1);
    std::string reads;
    for (int32_t frame = 0; frame < 5; frame++) {
        for (int32_t read = 0; read < 3; read++) {
            WallClockReading r;
            reads += player.TakeWallClock(&r) ? std::to_string(r.utcSeconds) + "/" + std::to_string(r.utcOffsetMinutes) + " "
                                              : "- ";
        }
        reads += "| ";
        player.FrameDone();
    }
    EXPECT_EQ(reads, "- - - | -5/0 - - | - - - | 1800000001/-300 1800000002/60 - | - - - | ");

    for (const char* bad : {"2 date\n", "2 date 1800000000\n", "2 date 1800000000 1441\n", "2 date 1.5 0\n",
                            "2 date 253402300800 0\n", "2 date 1800000000 60 7\n"}) {
        EXPECT_FALSE(s.Parse(bad, &error)) << bad;
        EXPECT_EQ(error.rfind("line 1: bad line: 'date' takes", 0), 0u) << bad << " gave: " << error;
        EXPECT_TRUE(s.Dates().empty()) << bad;
    }

    ScratchDirectory dir;
    SessionRecorder recorder;
    ASSERT_TRUE(recorder.Open(dir.Path("rec.txt").c_str(), "dates", &error)) << error;
    recorder.ClockRead(0);
    recorder.Slept(2500);
    // What a headless replay would read there: no line.
    recorder.WallClockRead(VirtualWallClock(2500));
    recorder.FrameDone();
    recorder.WallClockRead(WallClockReading{1800000000, 60});
    recorder.FrameDone();
    recorder.Finish();
    EXPECT_EQ(dir.ReadText("rec.txt"), "# dates\n1 date 1800000000 60\n1 quit\n");
}

// A replayed date line is what the save holds, so a recorded window session
// saves the same file headless; without one the headless wall clock counts
// on from its start.
TEST(RecordScriptTest, AReplayedDateIsTheOneTheSaveHolds) {
    ScratchDirectory dir;
    CopyData(dir);
    // Past the briefing, the pause menu's save, slot 1 (frame 70).
    const std::string route = "10 tap 294 194\n30 tap 10 10\n45 tap 160 108\n70 tap 160 54\n80 quit\n";
    for (bool dated : {false, true}) {
        SCOPED_TRACE(dated ? "with a date line" : "on the virtual wall clock");
        std::string run = dated ? "dated" : "virtual";
        dir.Write(run + "/s.txt", (dated ? std::string("70 date 1800000000 -480\n") : std::string()) + route);
        ASSERT_EQ(RunHeadless(dir, run, "--pack Bridges.exp --level 0 --script s.txt"), 0)
            << dir.ReadText(run + "/err.txt");
        std::vector<uint8_t> saved = dir.Read(run + "/player/SavedGame1");
        ASSERT_GE(saved.size(), 60u);
        std::vector<uint8_t> time(saved.begin() + 48, saved.begin() + 60);
        // Frame 70 starts 70 frames of 33 ms into the run: second 2.
        EXPECT_EQ(time,
                  dated ? Bytes().S64(1800000000).S32(-480).v : Bytes().S64(kVirtualWallClockStart + 2).S32(0).v);
    }
}
