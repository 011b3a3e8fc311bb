// Writes a session as a script that replays it headless: every stylus event,
// key and wheel notch the game took, stamped with its frame, and a "clock"
// line for every frame whose clock reads differ from what the headless
// virtual clock would have given them (in a window, nearly every frame).
// Lines are whole and flushed after every frame, so a session that ends
// badly leaves a valid script of the frames it finished.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Clock.h"

struct PlatformMessage;

class SessionRecorder {
public:
    SessionRecorder() {}
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Creates the file and writes the comment line at its top. On failure
    // error holds one line naming the file and the reason.
    bool Open(const char* path, const std::string& comment, std::string* error);

    // A message the framework is about to handle; all but stylus events,
    // key presses the game takes (first presses, and the repeats of a key
    // that came by its place) and wheel notches are ignored.
    void Message(const PlatformMessage& m);
    // Every value the clock gave, and every wait on it.
    void ClockRead(uint32_t value);
    void Slept(uint32_t ms);
    // A wall-clock read: a "date" line unless a replay's virtual wall clock
    // would read the same.
    void WallClockRead(const WallClockReading& reading);
    // After every frame: writes the frame's clock line and flushes.
    void FrameDone();
    // Writes what the unfinished frame took and a quit at the last frame run,
    // and closes the file. The destructor does the same.
    void Finish();

    int32_t Frame() const { return frame; }

private:
    void WriteClockLine();
    void Write(const std::string& line);
    void Flush();
    // Once a write fails: one line on stderr and no more recording.
    void Fail();

    FILE* file = nullptr;
    std::string path;
    int32_t frame = 0;                 // the frame to come; events before it belong to it
    std::vector<uint32_t> reads;       // this frame's clock reads so far
    uint32_t virtualNow = 0;           // the clock a headless replay would have
    bool readsDiffer = false;          // whether this frame needs its clock line
};

// The recorder the framework and the clock report to; nullptr (the start
// state) records nothing.
void SetSessionRecorder(SessionRecorder* recorder);
SessionRecorder* ActiveSessionRecorder();
