// Recording a session in the script format.
#include "platform/SessionRecorder.h"

#include <cerrno>
#include <cstring>

#include "platform/Backend.h"
#include "platform/Script.h"

namespace {
SessionRecorder* gRecorder = nullptr;

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }
}  // namespace

void SetSessionRecorder(SessionRecorder* recorder) { gRecorder = recorder; }

SessionRecorder* ActiveSessionRecorder() { return gRecorder; }

SessionRecorder::~SessionRecorder() {
    if (gRecorder == this) gRecorder = nullptr;
    Finish();
}

bool SessionRecorder::Open(const char* path, const std::string& comment, std::string* error) {
    file = std::fopen(path, "w");
    if (!file) {
        *error = std::string("cannot write the recording '") + path + "': " + std::strerror(errno);
        return false;
    }
    this->path = path;
    std::string line = "# " + comment;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    Write(line);
    Flush();
    return file != nullptr;
}

void SessionRecorder::Message(const PlatformMessage& m) {
    if (!file) return;
    std::string at = std::to_string(frame) + " ";
    switch (m.kind) {
    case kMessageStylusDown:
    case kMessageStylusMove:
    case kMessageStylusUp:
    case kMessageHover: {
        // The shell's turn of the portrait point, as the framework hands it on
        // (16 bits a coordinate). Every backend keeps points on the picture;
        // the clamp only keeps the line one a script may hold.
        int32_t px = m.x & 0xFFFF, py = m.y & 0xFFFF;
        int32_t x = Clamp(319 - py, 0, 319), y = Clamp(px, 0, 239);
        const char* verb = m.kind == kMessageStylusDown   ? "down"
                           : m.kind == kMessageStylusMove ? "move"
                           : m.kind == kMessageHover      ? "hover"
                                                          : "up";
        Write(at + verb + " " + std::to_string(x) + " " + std::to_string(y));
        break;
    }
    case kMessageKeyDown: {
        // The framework drops a held key's repeats, but for a key that came
        // by its place; those are written as presses of their own.
        if (m.repeat && !m.byPosition) return;
        std::string name;
        if (ScriptKeyName(m.key, &name)) {
            Write(at + "key " + name);
        } else {
            Write("# frame " + std::to_string(frame) + ": key code " + std::to_string(m.key) +
                  " has no name in scripts");
        }
        break;
    }
    case kMessageHoverEnd:
        Write(at + "hover off");
        break;
    case kMessageWheel:
        for (int32_t notch = 0; notch < (m.y < 0 ? -m.y : m.y); notch++) {
            Write(at + (m.y > 0 ? "wheel up" : "wheel down"));
        }
        break;
    default:
        break;
    }
}

void SessionRecorder::ClockRead(uint32_t value) {
    if (!file) return;
    reads.push_back(value);
    if (value != virtualNow) readsDiffer = true;
    // A replay sets its clock to every listed value, so it goes on from here.
    virtualNow = value;
}

void SessionRecorder::Slept(uint32_t ms) { virtualNow += ms; }

void SessionRecorder::WallClockRead(const WallClockReading& reading) {
    if (!file) return;
    WallClockReading replayed = VirtualWallClock(virtualNow);
    if (reading.utcSeconds == replayed.utcSeconds && reading.utcOffsetMinutes == replayed.utcOffsetMinutes) return;
    Write(std::to_string(frame) + " date " + std::to_string(reading.utcSeconds) + " " +
          std::to_string(reading.utcOffsetMinutes));
}

void SessionRecorder::FrameDone() {
    if (!file) return;
    WriteClockLine();
    reads.clear();
    readsDiffer = false;
    frame++;
    Flush();
}

void SessionRecorder::Finish() {
    if (!file) return;
    // What came after the last frame is kept; the replay ends before it, as
    // the session did. A session closed before its first frame replays one.
    WriteClockLine();
    Write(std::to_string(frame > 0 ? frame - 1 : 0) + " quit");
    if (!file) return;
    if (std::fclose(file) != 0) {
        file = nullptr;
        Fail();
    }
    file = nullptr;
}

void SessionRecorder::WriteClockLine() {
    // Where every read was what the virtual clock gives, the replay needs no
    // line: following the listed values would not have moved it.
    if (!readsDiffer) return;
    std::string line = std::to_string(frame) + " clock";
    for (uint32_t v : reads) line += " " + std::to_string(v);
    Write(line);
}

void SessionRecorder::Write(const std::string& line) {
    if (!file) return;
    if (std::fputs(line.c_str(), file) < 0 || std::fputc('\n', file) == EOF) Fail();
}

void SessionRecorder::Flush() {
    if (file && std::fflush(file) != 0) Fail();
}

void SessionRecorder::Fail() {
    std::fprintf(stderr, "beamset: cannot write the recording '%s': %s\n", path.c_str(), std::strerror(errno));
    if (file) std::fclose(file);
    file = nullptr;
}
