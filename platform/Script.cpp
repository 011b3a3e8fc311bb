// Script parsing and playback.
#include "platform/Script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Backend.h"
#include "platform/Keys.h"
#include "platform/PortraitView.h"
#include "platform/Screenshot.h"

namespace {
const int32_t kMaxFrame = 0x7FFFFFFE;   // so that a tap's up frame still fits

// Splits a line into blank-separated words; '#' ends the line.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == '#') break;
        // Carriage returns count as blanks, so files with CRLF line ends give the same words.
        if (c == ' ' || c == '\t' || c == '\r') {
            i++;
            continue;
        }
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') i++;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A decimal integer with an optional minus sign and nothing else.
bool ParseNumber(const std::string& word, long long* out) {
    // Twelve characters hold the longest values a script may use, the date limits 253402300799 and
    // -62135596800, and are too few to overflow strtoll.
    if (word.empty() || word.size() > 12) return false;
    size_t i = word[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits.
    if (i == word.size()) return false;
    for (size_t k = i; k < word.size(); k++) {
        if (word[k] < '0' || word[k] > '9') return false;
    }
    *out = std::strtoll(word.c_str(), nullptr, 10);
    return true;
}

std::string LineError(int32_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// Keys with a name of their own; every other printable character is its own
// name. '#' would start a comment, and a blank would end the word.
struct NamedKey {
    const char* name;
    int32_t code;
};
const NamedKey kNamedKeys[] = {
    {"escape", kKeyEscape}, {"backspace", kKeyBackspace}, {"enter", kKeyEnter},
    {"f12", kKeyF12},       {"space", kKeySpace},         {"hash", '#'},
    {"left", kKeyLeft},     {"right", kKeyRight},         {"home", kKeyHome},
};

ScriptDumpWriter gDumpWriter = nullptr;

// The values of one clock line, before Parse joins the lines of a frame.
struct ClockLine {
    int32_t frame;
    std::vector<uint32_t> values;
};
}  // namespace

void SetScriptDumpWriter(ScriptDumpWriter writer) { gDumpWriter = writer; }

// Takes off a leading "ctrl+", looks the rest up in the table, and otherwise accepts a single
// printable character. "ctrl+c" gives 'c' with the kKeyCtrl bit set. On failure *key is left as it
// was.
bool ScriptKeyCode(const std::string& name, int32_t* key) {
    std::string rest = name;
    int32_t ctrl = 0;
    if (rest.compare(0, 5, "ctrl+") == 0) {
        ctrl = kKeyCtrl;
        rest = rest.substr(5);
    }
    int32_t code = 0;
    bool named = false;
    for (const NamedKey& k : kNamedKeys) {
        if (rest == k.name) {
            code = k.code;
            named = true;
        }
    }
    if (!named) {
        // A capital stands for the letter typed with Shift.
        if (rest.size() != 1 || rest[0] <= ' ' || rest[0] >= 0x7F) return false;
        code = rest[0];
    }
    *key = code | ctrl;
    return true;
}

// Searches the table before trying plain characters, so '#' comes back as "hash"; written bare it
// would start a comment and the line would lose its key.
bool ScriptKeyName(int32_t key, std::string* name) {
    std::string ctrl = (key & kKeyCtrl) ? "ctrl+" : "";
    int32_t code = key & ~kKeyCtrl;
    for (const NamedKey& k : kNamedKeys) {
        if (code == k.code) {
            *name = ctrl + k.name;
            return true;
        }
    }
    if (code <= ' ' || code >= 0x7F) return false;
    *name = ctrl + std::string(1, (char)code);
    return true;
}

// Reads each line into local lists and fills the members only once the whole text is accepted. As
// they are cleared first, any early return leaves the script empty. The text must end in a zero
// byte.
bool Script::Parse(const char* text, std::string* error) {
    events.clear();
    clockFrames.clear();
    clockValues.clear();
    dates.clear();
    std::vector<ScriptDate> parsedDates;
    std::vector<ScriptEvent> parsed;
    std::vector<ClockLine> clocks;
    int32_t lineNumber = 0;
    const char* p = text;
    while (*p) {
        const char* end = std::strchr(p, '\n');
        // The last line may lack its newline; then the rest of the text is taken and p stops on
        // the zero byte.
        size_t n = end ? (size_t)(end - p) : std::strlen(p);
        std::string line(p, n);
        p += n + (end ? 1 : 0);
        lineNumber++;

        std::vector<std::string> w = Words(line);
        // Blank and comment lines have been counted already, so error messages name the line an
        // editor shows.
        if (w.empty()) continue;
        long long frame;
        if (!ParseNumber(w[0], &frame) || frame < 0 || frame > kMaxFrame) {
            *error = LineError(lineNumber, "bad line: expected a frame number, got '" + w[0] + "'");
            return false;
        }
        if (w.size() < 2) {
            *error = LineError(lineNumber, "bad line: no verb after the frame number");
            return false;
        }
        // Fields a verb does not use stay zero or empty.
        ScriptEvent e = {};
        e.frame = (int32_t)frame;
        e.line = lineNumber;
        const std::string& verb = w[1];
        bool stylus = false, tap = false;
        if (verb == "down") {
            e.verb = kScriptDown;
            stylus = true;
        } else if (verb == "move") {
            e.verb = kScriptMove;
            stylus = true;
        } else if (verb == "up") {
            e.verb = kScriptUp;
            stylus = true;
        } else if (verb == "tap") {
            // Stored as a down; the matching up is added after the checks below.
            e.verb = kScriptDown;
            stylus = tap = true;
        } else if (verb == "shot") {
            e.verb = kScriptShot;
        } else if (verb == "dump") {
            e.verb = kScriptDump;
        } else if (verb == "quit") {
            e.verb = kScriptQuit;
        } else if (verb == "key") {
            e.verb = kScriptKey;
        } else if (verb == "wheel") {
            e.verb = kScriptWheel;
        } else if (verb == "hover") {
            // "hover off", or a point as the stylus verbs take it.
            if (w.size() == 3 && w[2] == "off") {
                e.verb = kScriptHoverOff;
            } else {
                e.verb = kScriptHover;
                stylus = true;
            }
        } else if (verb == "clock") {
            ClockLine clock = {e.frame, {}};
            for (size_t i = 2; i < w.size(); i++) {
                long long ms;
                if (!ParseNumber(w[i], &ms) || ms < 0 || ms > 0xFFFFFFFFLL) {
                    // Emptying the list lets the one check below report both a bad value and a
                    // line with no values, even when good values came before the bad one.
                    clock.values.clear();
                    break;
                }
                clock.values.push_back((uint32_t)ms);
            }
            if (clock.values.empty()) {
                *error = LineError(lineNumber, "bad line: 'clock' takes one or more clock values, whole "
                                               "milliseconds from 0 to 4294967295");
                return false;
            }
            clocks.push_back(clock);
            // Clock and date lines are no events: they go to lists of their own and skip the
            // argument checks below.
            continue;
        } else if (verb == "date") {
            // Years 1 to 9999 either side of 1970 and offsets within a day are
            // what a clock can read; anything else is a damaged line.
            long long utc, offset;
            if (w.size() != 4 || !ParseNumber(w[2], &utc) || !ParseNumber(w[3], &offset) ||
                utc < -62135596800LL || utc > 253402300799LL || offset < -1440 || offset > 1440) {
                *error = LineError(lineNumber, "bad line: 'date' takes the seconds since 1970 UTC and the "
                                               "minutes ahead of UTC (-1440 to 1440)");
                return false;
            }
            parsedDates.push_back(ScriptDate{e.frame, WallClockReading{(int64_t)utc, (int32_t)offset}});
            continue;
        } else {
            *error = LineError(lineNumber, "unknown verb '" + verb + "'");
            return false;
        }

        if (stylus) {
            long long x, y;
            if (w.size() != 4 || !ParseNumber(w[2], &x) || !ParseNumber(w[3], &y)) {
                *error = LineError(lineNumber, "bad line: '" + verb + "' takes two whole numbers x y" +
                                                   (e.verb == kScriptHover ? " or 'off'" : ""));
                return false;
            }
            if (x < 0 || x > 319 || y < 0 || y > 239) {
                *error = LineError(lineNumber, "coordinates out of range: (" + w[2] + ", " + w[3] +
                                                   ") is not within 0..319, 0..239");
                return false;
            }
            e.x = (int32_t)x;
            e.y = (int32_t)y;
        } else if (e.verb == kScriptShot || e.verb == kScriptDump) {
            // The verb and a single word, so a file name cannot contain blanks or '#'.
            if (w.size() != 2 + 1) {
                *error = LineError(lineNumber, "bad line: '" + verb + "' takes one file name");
                return false;
            }
            e.file = w[2];
        } else if (e.verb == kScriptKey) {
            if (w.size() != 3) {
                *error = LineError(lineNumber, "bad line: 'key' takes one key name");
                return false;
            }
            if (!ScriptKeyCode(w[2], &e.key)) {
                *error = LineError(lineNumber, "unknown key '" + w[2] +
                                                   "': expected escape, backspace, enter, f12, space, hash, left, "
                                                   "right, home or one printable character, optionally after ctrl+");
                return false;
            }
        } else if (e.verb == kScriptWheel) {
            if (w.size() != 3 || (w[2] != "up" && w[2] != "down")) {
                *error = LineError(lineNumber, "bad line: 'wheel' takes up or down");
                return false;
            }
            e.key = w[2] == "up" ? 1 : -1;
        } else if (e.verb == kScriptHoverOff) {
            // Checked where the verb was read.
        } else if (w.size() != 2) {
            *error = LineError(lineNumber, "bad line: 'quit' takes nothing");
            return false;
        }
        parsed.push_back(e);
        // push_back stored a copy, so e can be reused for the up with the same point and source
        // line: "10 tap 5 6" gives a down at frame 10 and an up at frame 11, both at (5, 6).
        if (tap) {
            e.frame++;
            e.verb = kScriptUp;
            parsed.push_back(e);
        }
    }
    // Lines may come in any frame order. QuitFrame and the player's cursors rely on rising frames,
    // and the stable sort keeps the file order within a frame, so a down stays before a move
    // written after it.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    std::stable_sort(clocks.begin(), clocks.end(),
                     [](const ClockLine& a, const ClockLine& b) { return a.frame < b.frame; });
    for (const ClockLine& c : clocks) {
        // Lines of one frame are neighbours after the sort, so they merge into one entry. "3 clock
        // 10 20" and "3 clock 30", the earliest clock lines, give the values 10, 20, 30 and the
        // entry frame 3, first 0, count 3.
        if (clockFrames.empty() || clockFrames.back().frame != c.frame) {
            clockFrames.push_back(ScriptClock{c.frame, (uint32_t)clockValues.size(), 0});
        }
        clockFrames.back().count += (uint32_t)c.values.size();
        clockValues.insert(clockValues.end(), c.values.begin(), c.values.end());
    }
    std::stable_sort(parsedDates.begin(), parsedDates.end(),
                     [](const ScriptDate& a, const ScriptDate& b) { return a.frame < b.frame; });
    dates.swap(parsedDates);
    events.swap(parsed);
    return true;
}

// Reads the whole file and hands it to Parse, putting the path before any error. The lists are
// cleared up front so that a file that cannot be opened or read also leaves the script empty.
bool Script::Load(const char* path, std::string* error) {
    events.clear();
    clockFrames.clear();
    clockValues.clear();
    dates.clear();
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        *error = std::string(path) + ": cannot open: " + std::strerror(errno);
        return false;
    }
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    // Asked before the close, after which f may no longer be used.
    bool readFailed = std::ferror(f) != 0;
    std::fclose(f);
    if (readFailed) {
        *error = std::string(path) + ": cannot read";
        return false;
    }
    // Parse stops at the first zero byte, so the text after one would be dropped without a word.
    if (text.find('\0') != std::string::npos) {
        *error = std::string(path) + ": not a text file";
        return false;
    }
    if (!Parse(text.c_str(), error)) {
        *error = std::string(path) + ": " + *error;
        return false;
    }
    return true;
}

int32_t Script::QuitFrame() const {
    for (const ScriptEvent& e : events) {
        if (e.verb == kScriptQuit) return e.frame;   // ordered by frame
    }
    return -1;
}

// Keeps the pointer, not a copy, so the script must outlive the run and stay unchanged during it.
// Every cursor is reset, which lets one player be started again.
void ScriptPlayer::Start(const Script* script, int32_t frames) {
    this->script = script;
    next = 0;
    nextClock = 0;
    clockReads = 0;
    nextDate = 0;
    frame = 0;
    dumped.clear();
    int32_t quitFrame = script ? script->QuitFrame() : -1;
    // The limit is a count and lastFrame an index: 5 frames end after frame 4. With no limit, or a
    // limit of 0, it is -1, which no frame equals.
    lastFrame = frames >= 0 ? frames - 1 : -1;
    // The earlier end wins: 5 frames with a quit at frame 3 end after 3, with a quit at frame 8
    // after 4. Without a limit the quit frame alone decides.
    if (quitFrame >= 0 && (frames < 0 || quitFrame < lastFrame)) lastFrame = quitFrame;
    // No frame would run to raise the request in FrameDone, so it is raised here.
    closePending = frames == 0;
}

// The dumps come first because they are picked by the current frame index. A close raised here is
// handed out by the next TakeMessage, and the count of clock reads starts afresh for the new
// frame.
void ScriptPlayer::FrameDone() {
    DumpFrame();
    if (frame == lastFrame) closePending = true;
    frame++;
    clockReads = 0;
}

// Passes over entries of earlier frames, even those whose values were not all read, so leftovers
// never reach a later frame. With first 4 and count 2 the reads give values 4 and 5, then false.
// *value is untouched on false.
bool ScriptPlayer::TakeClockValue(uint32_t* value) {
    if (!script) return false;
    const std::vector<ScriptClock>& frames = script->ClockFrames();
    while (nextClock < frames.size() && frames[nextClock].frame < frame) nextClock++;
    if (nextClock >= frames.size() || frames[nextClock].frame != frame) return false;
    const ScriptClock& c = frames[nextClock];
    if (clockReads >= c.count) return false;
    *value = script->ClockValues()[c.first + clockReads++];
    return true;
}

// Each entry holds a single reading, so the cursor itself moves on with every read, where the
// clock values need a second counter. Readings an earlier frame did not ask for are passed over.
bool ScriptPlayer::TakeWallClock(WallClockReading* reading) {
    if (!script) return false;
    const std::vector<ScriptDate>& dates = script->Dates();
    while (nextDate < dates.size() && dates[nextDate].frame < frame) nextDate++;
    if (nextDate >= dates.size() || dates[nextDate].frame != frame) return false;
    *reading = dates[nextDate++].reading;
    return true;
}

// Hands out one message a call; false means the current frame has no more. A due close goes ahead
// of the frame's events and is cleared as it is taken, so it is sent once.
bool ScriptPlayer::TakeMessage(PlatformMessage* out) {
    if (closePending) {
        closePending = false;
        *out = PlatformMessage{};
        out->kind = kMessageClose;
        return true;
    }
    if (!script) return false;
    const std::vector<ScriptEvent>& events = script->Events();
    // Events of frames already run are gone: they were taken before those frames.
    while (next < events.size() && (events[next].frame < frame || events[next].verb == kScriptShot ||
                                    events[next].verb == kScriptQuit || events[next].verb == kScriptDump)) {
        // Shots, quits and dumps are no messages: ShootFrame, Start and DumpFrame find them in the
        // script themselves. The loop passes over them but stops at the first event of a later
        // frame.
        if (events[next].frame > frame) break;
        next++;
    }
    if (next >= events.size() || events[next].frame != frame) return false;
    const ScriptEvent& e = events[next++];
    *out = PlatformMessage{};
    if (e.verb == kScriptKey) {
        out->kind = kMessageKeyDown;
        out->key = e.key;
        return true;
    }
    if (e.verb == kScriptWheel) {
        out->kind = kMessageWheel;
        // The notch, +1 for up and -1 for down, travels in the message's y.
        out->y = e.key;
        return true;
    }
    if (e.verb == kScriptHoverOff) {
        out->kind = kMessageHoverEnd;
        return true;
    }
    // Shots, quits and dumps were passed over and keys, wheel turns and the end of a hover have
    // returned, so what is left after down, move and hover is an up.
    out->kind = e.verb == kScriptDown    ? kMessageStylusDown
                : e.verb == kScriptMove  ? kMessageStylusMove
                : e.verb == kScriptHover ? kMessageHover
                                         : kMessageStylusUp;
    LandscapeToPortraitPoint(e.x, e.y, &out->x, &out->y);
    return true;
}

// Searches all events rather than using the cursor, which TakeMessage may have moved past the
// shots. It has to run before FrameDone, which moves on to the next frame index.
void ScriptPlayer::ShootFrame(const uint16_t* portrait, int32_t pitchBytes) const {
    if (!script) return;
    // Static to keep 153600 bytes off the stack.
    static uint16_t landscape[320 * 240];
    // The picture is turned at the first shot found, then shared by the frame's other shots; a
    // frame without shots does no turning.
    bool turned = false;
    for (const ScriptEvent& e : script->Events()) {
        if (e.frame != frame || e.verb != kScriptShot) continue;
        if (!turned) {
            PortraitToLandscape(portrait, pitchBytes, landscape);
            turned = true;
        }
        if (!WritePng(e.file.c_str(), landscape, 320, 240, 320 * 2)) {
            std::fprintf(stderr, "beamset: cannot write shot '%s' (script line %d)\n", e.file.c_str(), e.line);
        }
    }
}

// Runs from FrameDone while frame is still the index of the frame just run. A dump that fails is
// reported and the others still go ahead.
void ScriptPlayer::DumpFrame() {
    if (!script) return;
    for (const ScriptEvent& e : script->Events()) {
        if (e.frame != frame || e.verb != kScriptDump) continue;
        if (!gDumpWriter) {
            std::fprintf(stderr, "beamset: nothing to dump to '%s' (script line %d)\n", e.file.c_str(), e.line);
            continue;
        }
        // The first dump to a name truncates the file and later ones append. Names are compared as
        // written, so two spellings of one path count as two files.
        bool again = std::find(dumped.begin(), dumped.end(), e.file) != dumped.end();
        FILE* f = std::fopen(e.file.c_str(), again ? "a" : "w");
        if (f) {
            gDumpWriter(f);
            bool failed = std::ferror(f) != 0;
            // Buffered text may fail to be written only at the close, so that result counts too.
            if (std::fclose(f) != 0) failed = true;
            if (!failed) {
                // Listed only after a success: if the first dump to a file fails, the next one
                // starts the file over instead of adding to a partial line.
                if (!again) dumped.push_back(e.file);
                continue;
            }
        }
        // Reached when the open, the writing or the close failed.
        std::fprintf(stderr, "beamset: cannot write dump '%s' (script line %d)\n", e.file.c_str(), e.line);
    }
}
