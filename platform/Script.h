// Scripted stylus sessions: one event per line, "<frame> <verb> [args]",
// '#' starts a comment. Coordinates are landscape surface pixels; frames
// count from 0. "tap" becomes a down at its frame and an up at the next.
// "key NAME" presses a key (escape, backspace, enter, f12, space, left,
// right, home or one printable character, a capital meaning Shift, each
// optionally after "ctrl+"); "wheel up|down" turns the wheel a notch;
// "hover X Y" moves a mouse with no button held to the point, "hover off"
// takes it off the picture.
// "dump FILE" writes the state of the run in play after the frame, one line
// of JSON through the writer the game installs (SetScriptDumpWriter): the
// first dump of a run to a file replaces it, later ones add a line. "clock MS..." gives the
// values the frame's clock reads take, in order (a recorded session's clock);
// the headless clock goes on from the last of them. "date UTC OFFSET" gives
// the next wall-clock read of the frame (seconds since 1970 UTC, minutes
// ahead of UTC): a recorded session's date and time where it saved.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Clock.h"

enum ScriptVerb : uint8_t {
    kScriptDown, kScriptMove, kScriptUp, kScriptShot, kScriptQuit, kScriptKey, kScriptWheel, kScriptDump,
    kScriptHover, kScriptHoverOff,
};

struct ScriptEvent {
    int32_t frame;
    ScriptVerb verb;
    int32_t x, y;        // landscape, stylus and hover verbs only
    int32_t key;         // key: a platform/Keys.h code; wheel: +1 up, -1 down
    std::string file;    // shot and dump only
    int32_t line;        // source line, from 1
};

// The key code of a script key name; false for a name the script format lacks.
bool ScriptKeyCode(const std::string& name, int32_t* key);
// The script name of a key code, the inverse of ScriptKeyCode; false for a
// code no name stands for.
bool ScriptKeyName(int32_t key, std::string* name);

// Writes one line of the game's state, newline included, for a "dump" line.
typedef void (*ScriptDumpWriter)(FILE* out);
// Installed by the game; nullptr (the start state) makes each dump line one
// line on stderr and no file.
void SetScriptDumpWriter(ScriptDumpWriter writer);

// The clock values one frame's reads take: values[first .. first + count).
struct ScriptClock {
    int32_t frame;
    uint32_t first;
    uint32_t count;
};

// A wall-clock read of one frame.
struct ScriptDate {
    int32_t frame;
    WallClockReading reading;
};

class Script {
public:
    // Replaces the events. On failure error holds one line naming the line
    // number and the fault, and the script is left empty.
    bool Parse(const char* text, std::string* error);
    bool Load(const char* path, std::string* error);

    // Every event ordered by frame; events of one frame keep their file order.
    const std::vector<ScriptEvent>& Events() const { return events; }
    // The earliest quit frame, or -1 when the script never quits.
    int32_t QuitFrame() const;
    // The frames that have clock lines, ordered by frame, one entry a frame
    // (a frame's lines are read one after the other in file order).
    const std::vector<ScriptClock>& ClockFrames() const { return clockFrames; }
    const std::vector<uint32_t>& ClockValues() const { return clockValues; }
    // The date lines ordered by frame, each frame's in file order.
    const std::vector<ScriptDate>& Dates() const { return dates; }

private:
    std::vector<ScriptEvent> events;
    std::vector<ScriptDate> dates;
    std::vector<ScriptClock> clockFrames;
    std::vector<uint32_t> clockValues;
};

// Feeds a script to a backend as the frames go by, and decides when the run
// closes: after the script's quit frame or after a given number of frames.
class ScriptPlayer {
public:
    // script may be nullptr; frames -1 sets no limit, 0 closes before the first frame.
    void Start(const Script* script, int32_t frames);
    // The close request when one is due, else the next stylus, key or wheel
    // message due at the current frame (stylus points in portrait).
    bool TakeMessage(struct PlatformMessage* out);
    // Called after every frame: writes the frame's dumps, then counts it.
    void FrameDone();
    // The value the next clock read of the current frame takes from the
    // script's clock lines; false when they list no more for this frame.
    bool TakeClockValue(uint32_t* value);
    // The next wall-clock reading the current frame's date lines give; false
    // when they give no more.
    bool TakeWallClock(WallClockReading* reading);
    // Frames run so far, which is also the index of the frame to come.
    int32_t Frame() const { return frame; }
    // Writes every shot due at this frame: the presented portrait buffer
    // turned back into the landscape picture the player sees. A file that
    // cannot be written is reported on stderr; the run goes on.
    void ShootFrame(const uint16_t* portrait, int32_t pitchBytes) const;

private:
    void DumpFrame();

    const Script* script = nullptr;
    std::vector<std::string> dumped;   // files this run has dumped to
    size_t next = 0;
    size_t nextClock = 0;       // the first clock entry not of an earlier frame
    uint32_t clockReads = 0;    // values of this frame's entry already taken
    size_t nextDate = 0;        // the first date line not yet taken nor of an earlier frame
    int32_t frame = 0;
    int32_t lastFrame = -1;   // close after this frame; -1: never
    bool closePending = false;
};
