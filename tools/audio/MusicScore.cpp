// Parser of the music score text into tracker patterns.
#include "tools/audio/MusicScore.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {
// The tracker's periods at finetune 0, C-1 to B-3.
const int kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                          428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                          214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// Effect numbers stored in the pattern cells. Effect 0 with parameter 0 counts as no effect in a
// tracker module, so a cell left at its defaults plays plainly.
const int kArpeggio = 0x0;
const int kSetVolume = 0xC;

// Progress of one channel through the current pattern, reset when a 'pattern' line opens a new
// one. row is the next free row, which lets several lines for one channel continue each other.
// used tells a channel that was left out, which is allowed, from one that stops short of 64 rows.
struct ChannelState {
    int row = 0;
    bool used = false;
    int heldArpeggio = -1;   // parameter repeated on held rows, -1 none
};

struct Parser {
    std::string file;
    int line = 0;
    std::string error;

    // Returns false so that a caller can record the reason and give up in one statement. The
    // message takes the current value of line, so errors found after the last line was read set
    // line first.
    bool Fail(const std::string& reason) {
        error = file + ":" + std::to_string(line) + ": " + reason;
        return false;
    }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "C5", "F#4", "Bb3", optionally ":xy": the score note number (octave * 12 +
// pitch class) and the arpeggio parameter, or false.
bool ParseNote(const std::string& token, int& note, int& arpeggio) {
    // Semitones above C, indexed from the letter A. A and B are 9 and 11 because an octave starts
    // at C.
    static const int kClass[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    size_t i = 0;
    if (token.empty() || token[0] < 'A' || token[0] > 'G') return false;
    int pitch = kClass[token[0] - 'A'];
    i = 1;
    if (i < token.size() && (token[i] == '#' || token[i] == 'b')) {
        // pitch may leave the range 0 to 11 here; the sum at the end carries it into the
        // neighbouring octave. Cb4 gives 4 * 12 - 1 = 47, the same number as B3.
        pitch += token[i] == '#' ? 1 : -1;
        i++;
    }
    if (i >= token.size() || !std::isdigit((unsigned char)token[i])) return false;
    int octave = token[i] - '0';
    i++;
    arpeggio = -1;
    if (i < token.size()) {
        // The suffix must be exactly a colon and two hex digits, so a second octave digit or
        // trailing text is refused as well. C4:47 gives 4 * 16 + 7 = 71.
        if (token.size() != i + 3 || token[i] != ':') return false;
        int x = HexDigit(token[i + 1]), y = HexDigit(token[i + 2]);
        if (x < 0 || y < 0) return false;
        arpeggio = x * 16 + y;
    }
    note = octave * 12 + pitch;
    return true;
}

const ScoreInstrument* FindInstrument(const ScoreInstrument* list, int count, const std::string& name) {
    for (int i = 0; i < count; i++) {
        if (name == list[i].name) return &list[i];
    }
    return nullptr;
}

// The result also indexes score.patterns, because names and patterns are appended in pairs.
int FindPattern(const Score& score, const std::string& name) {
    for (size_t i = 0; i < score.patternNames.size(); i++) {
        if (score.patternNames[i] == name) return (int)i;
    }
    return -1;
}

// Fills one channel line's tokens into the pattern.
bool PlaceTokens(Parser& p, std::istringstream& words, const ScoreInstrument& instrument, int step,
                 TrackerPattern& pattern, int channel, ChannelState& state) {
    std::string token;
    while (words >> token) {
        if (token == "|") continue;
        // Checked before a cell pointer is taken, which keeps both the row index and the cells
        // array in bounds, given a step of at most 64. Bar lines are skipped earlier, so one may
        // still follow the token that fills the last row.
        if (state.row + step > kPatternRows) return p.Fail("channel " + std::to_string(channel + 1) + " runs past row 64");
        TrackerCell* cells[64];
        for (int r = 0; r < step; r++) cells[r] = &pattern.cells[state.row + r][channel];
        if (token == "-") {
            // A held plain note needs no cell data, as the channel simply keeps sounding. An
            // arpeggio acts only on rows that carry it, so it is written again on each held row.
            if (state.heldArpeggio >= 0) {
                for (int r = 0; r < step; r++) {
                    cells[r]->effect = kArpeggio;
                    cells[r]->parameter = state.heldArpeggio;
                }
            }
        } else if (token == ".") {
            // Volume 0 silences the channel without starting a sample. Dropping the held arpeggio
            // keeps a following "-" from writing effects into the rest.
            cells[0]->effect = kSetVolume;
            cells[0]->parameter = 0;
            state.heldArpeggio = -1;
        } else if (instrument.kit) {
            const char* at = token.size() == 1 ? std::strchr(instrument.kit, token[0]) : nullptr;
            // strchr also finds the terminating zero, so a token made of one NUL character would
            // otherwise pass as a letter just past the end of the kit.
            if (!at || token[0] == '\0') {
                return p.Fail("'" + token + "' is not a sound of kit '" + instrument.name + "' (letters " +
                              instrument.kit + ")");
            }
            // The letter's position picks the sample: with first sample 5 and kit "ksh", 's' is at
            // position 1 and gives sample 6.
            cells[0]->sample = instrument.sample + (int)(at - instrument.kit);
            cells[0]->period = TrackerPeriod(kKitNote);
            state.heldArpeggio = -1;
        } else {
            int note = 0, arpeggio = -1;
            if (!ParseNote(token, note, arpeggio)) return p.Fail("'" + token + "' is not a note (such as C5, F#4, Bb3 or C4:47)");
            // Tracker note 0 corresponds to C of score octave octaveShift + 1. With a shift of 3,
            // C5 becomes 60 - 48 = 12, whose period is 428, and the playable range is C4 to B6.
            int trackerNote = note - (instrument.octaveShift + 1) * 12;
            if (trackerNote < 0 || trackerNote > 35) {
                return p.Fail("note " + token + " is out of range for '" + instrument.name + "' (C" +
                              std::to_string(instrument.octaveShift + 1) + " to B" +
                              std::to_string(instrument.octaveShift + 3) + ")");
            }
            cells[0]->sample = instrument.sample;
            cells[0]->period = TrackerPeriod(trackerNote);
            // Also stored for a plain note, where -1 ends the arpeggio of the note before it.
            state.heldArpeggio = arpeggio;
            if (arpeggio >= 0) {
                for (int r = 0; r < step; r++) {
                    cells[r]->effect = kArpeggio;
                    cells[r]->parameter = arpeggio;
                }
            }
        }
        state.row += step;
    }
    return true;
}
}

int TrackerPeriod(int note) { return note >= 0 && note < 36 ? kPeriods[note] : 0; }

// Dispatches on the first word of each line and resolves the order only after the last one, so an
// 'order' line may name patterns defined further down. score is cleared first and filled along the
// way, so it holds a partial result after a failure; error is left alone on success.
bool ParseScore(const std::string& text, const std::string& file, const ScoreInstrument* instruments,
                int instrumentCount, Score& score, std::string& error) {
    Parser p;
    p.file = file;
    score = Score();
    std::vector<std::string> orderNames;
    int orderLine = 0;
    bool inPattern = false;
    int patternLine = 0;
    ChannelState channels[kChannels];
    std::istringstream lines(text);
    std::string raw;
    bool ok = true;
    while (ok && std::getline(lines, raw)) {
        p.line++;
        size_t hash = raw.find('#');
        // A sharp inside a note ("F#4") is not a comment: only a '#' that starts a word is.
        while (hash != std::string::npos && hash > 0 && !std::isspace((unsigned char)raw[hash - 1])) {
            hash = raw.find('#', hash + 1);
        }
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string first;
        if (!(words >> first)) continue;
        // Names from several 'order' lines join into one list, and later complaints about an entry
        // point to the last of those lines.
        if (first == "order") {
            if (inPattern) { ok = p.Fail("'order' inside pattern"); break; }
            std::string name;
            while (words >> name) orderNames.push_back(name);
            orderLine = p.line;
        } else if (first == "pattern") {
            std::string name, extra;
            if (inPattern) { ok = p.Fail("'pattern' before the previous pattern's 'end'"); break; }
            if (!(words >> name) || (words >> extra)) { ok = p.Fail("'pattern' takes one name"); break; }
            if (FindPattern(score, name) >= 0) { ok = p.Fail("pattern '" + name + "' defined twice"); break; }
            if (score.patterns.size() >= 64) { ok = p.Fail("more than 64 patterns"); break; }
            score.patternNames.push_back(name);
            score.patterns.push_back(TrackerPattern());
            for (ChannelState& c : channels) c = ChannelState();
            inPattern = true;
            patternLine = p.line;
        } else if (first == "end") {
            if (!inPattern) { ok = p.Fail("'end' without 'pattern'"); break; }
            for (int c = 0; c < kChannels && ok; c++) {
                // PlaceTokens has already refused rows past 64, so only a channel that is too
                // short can be caught here.
                if (channels[c].used && channels[c].row != kPatternRows) {
                    ok = p.Fail("channel " + std::to_string(c + 1) + " fills " + std::to_string(channels[c].row) +
                                " of 64 rows");
                }
            }
            inPattern = false;
        } else if (std::isdigit((unsigned char)first[0])) {
            if (!inPattern) { ok = p.Fail("channel line outside a pattern"); break; }
            int channel = std::atoi(first.c_str());
            // The size test refuses what atoi would accept, such as "1x" or "01".
            if (first.size() != 1 || channel < 1 || channel > kChannels) { ok = p.Fail("channel '" + first + "' is not 1 to 4"); break; }
            std::string name, stepText;
            if (!(words >> name >> stepText)) { ok = p.Fail("a channel line needs an instrument and a step"); break; }
            const ScoreInstrument* instrument = FindInstrument(instruments, instrumentCount, name);
            if (!instrument) { ok = p.Fail("unknown instrument '" + name + "'"); break; }
            char* end = nullptr;
            long step = std::strtol(stepText.c_str(), &end, 10);
            // strtol stops at the first character it can't use, so end must have reached the
            // terminator: "8x" is refused. A number too large for long comes back as the largest
            // long and fails the range test.
            if (*end != '\0' || step < 1 || step > kPatternRows) { ok = p.Fail("step '" + stepText + "' is not 1 to 64"); break; }
            ChannelState& state = channels[channel - 1];
            state.used = true;
            ok = PlaceTokens(p, words, *instrument, (int)step, score.patterns.back(), channel - 1, state);
        } else {
            ok = p.Fail("unknown word '" + first + "'");
        }
    }
    if (ok && inPattern) {
        // Points the message at the line that opened the pattern instead of the last line of the
        // text.
        p.line = patternLine;
        ok = p.Fail("pattern '" + score.patternNames.back() + "' has no 'end'");
    }
    if (ok && orderNames.empty()) ok = p.Fail("no 'order' line names the song's patterns");
    if (ok && orderNames.size() > 128) {
        p.line = orderLine;
        ok = p.Fail("the order holds more than 128 entries");
    }
    for (size_t i = 0; ok && i < orderNames.size(); i++) {
        int index = FindPattern(score, orderNames[i]);
        if (index < 0) {
            p.line = orderLine;
            ok = p.Fail("the order names unknown pattern '" + orderNames[i] + "'");
        }
        score.order.push_back(index);
    }
    if (!ok) error = p.error;
    return ok;
}
