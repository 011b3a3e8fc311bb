// The title music's score format, parsed into tracker patterns.
//
//   # a comment runs to the end of the line
//   order NAME...                 the song: pattern names in playing order
//   pattern NAME                  a pattern of 64 rows...
//   CHANNEL INSTRUMENT STEP TOKEN...
//   end                           ...ended; every channel used fills 64 rows
//
// CHANNEL is 1-4; a channel named again in the same pattern carries on where
// its previous line stopped. Each TOKEN lasts STEP rows: a note such as C5,
// F#4 or Bb3 (sounding pitch; an optional ":xy" adds a chord arpeggio of +x
// and +y semitones), "-" holds the previous token, "." is a rest and "|" is a
// bar line that takes no time. Kit instruments take letters instead of notes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

const int kPatternRows = 64;
const int kChannels = 4;

struct ScoreInstrument {
    const char* name;
    int sample;        // 1-based sample number
    int octaveShift;   // score octave - tracker octave (tracker octaves 1 to 3)
    const char* kit;   // for kits: one letter per sample, from sample on; else nullptr
};

struct TrackerCell {
    int sample = 0;     // 0: none
    int period = 0;     // 0: no note
    int effect = 0;
    int parameter = 0;
};

struct TrackerPattern {
    TrackerCell cells[kPatternRows][kChannels];
};

struct Score {
    std::vector<std::string> patternNames;
    std::vector<TrackerPattern> patterns;
    std::vector<int> order;   // indices into patterns
};

// Period of tracker note 0 (C-1) to 35 (B-3); kit notes play at C-3.
int TrackerPeriod(int note);
const int kKitNote = 24;

// Parses text; on failure error holds "file:line: reason".
bool ParseScore(const std::string& text, const std::string& file, const ScoreInstrument* instruments,
                int instrumentCount, Score& score, std::string& error);
