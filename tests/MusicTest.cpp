// Tests of the music generator: the module's layout as a reader walks it, the
// song's length and restart, clean sample ends and loops, the score format's
// notes and refusals, repeatability, and the mixer accepting the module.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/AudioTestSupport.h"
#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"

namespace {
// Twelve semitones to a row, one octave per row. An octave up halves the period: 856, 428, 214.
const int kPeriods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                          428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                          214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

struct ModSample {
    int length, finetune, volume, loopStart, loopLength;   // in bytes
    size_t offset;                                        // of the data in the file
};

// Zero stands for nothing here: period 0 is a cell without a note, sample 0 one that names no
// sample. Samples count from 1, so sample n is entry n - 1 of Module::samples.
struct ModCell {
    int sample, period, effect, parameter;
};

// A module as a tracker reads it; ok only when every part lies inside the file.
struct Module {
    bool ok = false;
    std::vector<ModSample> samples;
    int songLength = 0, restart = 0, patternCount = 0;
    std::vector<int> order;
    std::vector<uint8_t> bytes;

    // A pattern is 64 rows of four 4-byte cells, 1024 bytes. The sample number is split over the
    // high halves of bytes 0 and 2, and the period has 12 bits. Bytes 11 AC 6C 40 give sample 0x16
    // = 22, period 0x1AC = 428, effect 0xC and parameter 64. Nothing is range checked, so ok must
    // hold and the pattern must be below patternCount.
    ModCell Cell(int pattern, int row, int channel) const {
        const uint8_t* c = &bytes[1084 + pattern * 1024 + row * 16 + channel * 4];
        return {(c[0] & 0xF0) | (c[2] >> 4), (c[0] & 0x0F) << 8 | c[1], c[2] & 0x0F, c[3]};
    }
    // Sample data is signed 8-bit. The index counts from 0, unlike the sample number in a cell.
    int8_t Data(int sample, int i) const { return (int8_t)bytes[samples[sample].offset + i]; }
};

// Walks the fixed header: 20 bytes of title, 31 sample headers of 30 bytes up to 950, song length,
// restart, 128 order bytes, and the tag at 1080. A file too short or without the tag comes back
// with ok false and no samples, so callers check ok before they index anything.
Module ReadModule(const std::vector<uint8_t>& b) {
    Module m;
    m.bytes = b;
    if (b.size() < 1084 || std::string(b.begin() + 1080, b.begin() + 1084) != "M.K.") return m;
    auto big16 = [&](size_t at) { return b[at] << 8 | b[at + 1]; };
    for (int i = 0; i < 31; i++) {
        size_t h = 20 + i * 30;
        // Lengths and loop points are stored as big-endian counts of 16-bit words, hence the
        // doubling to bytes.
        ModSample s{big16(h + 22) * 2, b[h + 24] & 15, b[h + 25], big16(h + 26) * 2, big16(h + 28) * 2, 0};
        m.samples.push_back(s);
    }
    m.songLength = b[950];
    m.restart = b[951];
    for (int i = 0; i < 128; i++) {
        if (i < m.songLength) m.order.push_back(b[952 + i]);
        // Takes in all 128 order bytes, also those past the song's length, because the file holds
        // patterns up to the highest number in the table. If that is 5 there are 6 patterns, and
        // sample data starts at 1084 + 6 * 1024 = 7228.
        m.patternCount = std::max(m.patternCount, b[952 + i] + 1);
    }
    size_t at = 1084 + (size_t)m.patternCount * 1024;
    for (ModSample& s : m.samples) {
        s.offset = at;
        at += s.length;
    }
    // The samples lie back to back behind the patterns, so the end of the last one must be the end
    // of the file: a missing byte fails, and so does a spare one.
    m.ok = at == b.size();
    return m;
}

class MusicTest : public ::testing::Test {
protected:
    // The tool runs once for the whole suite and the tests share its result, so they must leave
    // the module and the directory unchanged.
    static void SetUpTestSuite() {
        dir = new ScratchDirectory();
        run = RunTool("music " + Quoted(dir->Path("Title.mod")));
        module = new Module(ReadModule(dir->Read("Title.mod")));
    }
    static void TearDownTestSuite() {
        delete module;
        delete dir;
    }
    static ScratchDirectory* dir;
    static ToolRun run;
    static Module* module;
};
ScratchDirectory* MusicTest::dir = nullptr;
ToolRun MusicTest::run;
Module* MusicTest::module = nullptr;

TEST_F(MusicTest, LayoutIsConsistentAndTheSongLastsAboutAMinute) {
    ASSERT_EQ(run.status, 0) << run.err;
    const Module& m = *module;
    ASSERT_TRUE(m.ok) << "pattern count and sample lengths do not add up to the file size";
    ASSERT_GE(m.songLength, 1);
    ASSERT_LE(m.songLength, 128);
    EXPECT_EQ(m.restart, 0);
    // Four channels, no tempo or jump effects: the length is rows x 0.12 s.
    double seconds = m.songLength * 64 * 0.12;
    // A pattern lasts 64 * 0.12 = 7.68 s, so the song has to be 8 or 9 patterns long: 61.44 s or
    // 69.12 s. Seven would last 53.76 s and ten 76.8 s.
    EXPECT_GE(seconds, 55);
    EXPECT_LE(seconds, 70);
    int usedSamples = 0;
    for (int i = 0; i < 31; i++) {
        // Keeps the highest sample number that has data, not a count, so an empty slot below it
        // does not matter.
        if (m.samples[i].length > 0) usedSamples = i + 1;
    }
    for (int p = 0; p < m.patternCount; p++) {
        for (int row = 0; row < 64; row++) {
            for (int c = 0; c < 4; c++) {
                ModCell cell = m.Cell(p, row, c);
                SCOPED_TRACE(testing::Message() << "pattern " << p << " row " << row << " channel " << c);
                if (cell.period) EXPECT_NE(std::find(kPeriods, kPeriods + 36, cell.period), kPeriods + 36);
                EXPECT_LE(cell.sample, usedSamples);
                // Effect 0 is no effect or a chord, 0xC sets the volume, which ends at 64. Any
                // other effect is refused, as a tempo change or jump would upset the length worked
                // out above.
                EXPECT_TRUE(cell.effect == 0x0 || (cell.effect == 0xC && cell.parameter <= 64));
            }
        }
    }
    // Every channel strikes on the first row, so a restart cuts all tails.
    for (int c = 0; c < 4; c++) EXPECT_NE(m.Cell(m.order[0], 0, c).period, 0) << c;
}

TEST_F(MusicTest, SamplesEndSilentOrLoopSeamlessly) {
    ASSERT_TRUE(module->ok);
    const Module& m = *module;
    for (int i = 0; i < 31; i++) {
        const ModSample& s = m.samples[i];
        SCOPED_TRACE(i);
        EXPECT_LE(s.volume, 64);
        if (s.length == 0) continue;
        // A loop length of one word, 2 bytes, is the format's way of saying that a sample does not
        // loop.
        if (s.loopLength > 2) {
            ASSERT_LE(s.loopStart + s.loopLength, s.length);
            // The check below reads the byte before the loop, so the loop cannot start at 0.
            ASSERT_GT(s.loopStart, 0);
            // The loop's last byte must flow into its first as the byte before the loop does.
            EXPECT_LE(std::abs(m.Data(i, s.loopStart - 1) - m.Data(i, s.loopStart + s.loopLength - 1)), 2);
        } else {
            // A player may go on repeating the first two bytes after a one-shot sample ends, so
            // they must be silent. The last byte may be at most 1 away from zero, or the end would
            // click.
            EXPECT_EQ(m.Data(i, 0), 0);
            EXPECT_EQ(m.Data(i, 1), 0);
            EXPECT_LE(std::abs(m.Data(i, s.length - 1)), 1);
        }
    }
}

TEST_F(MusicTest, SameBytesEveryRunAndTheMixerPlaysIt) {
    ASSERT_EQ(run.status, 0) << run.err;
    ScratchDirectory again;
    ASSERT_EQ(RunTool("music " + Quoted(again.Path("Title.mod"))).status, 0);
    EXPECT_EQ(dir->Read("Title.mod"), again.Read("Title.mod"));

    SilentMixer mixer;
    ASSERT_TRUE(mixer.opened) << SDL_GetError();
    std::vector<uint8_t> bytes = dir->Read("Title.mod");
    // The final 1 hands the stream to the mixer, which frees it. The stream only points at bytes,
    // so the vector has to outlive the music.
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), (int)bytes.size()), 1);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MOD);
    EXPECT_EQ(Mix_PlayMusic(music, -1), 0) << Mix_GetError();
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}

TEST(MusicScoreTest, NotesHoldsRestsAndChordsLandOnTheirRows) {
    ScratchDirectory scratch;
    // On channel 2 the bar takes no rows: C5, D5 and the hold fill 3 * 16 = 48, and the second
    // line for the channel carries on at row 48 with F#5.
    scratch.Write("score.txt", std::string("# a test score\n"
                                           "order a a\n"
                                           "pattern a  # C major\n"
                                           "1 bass 32 C3 .\n"
                                           "2 lead 16 C5 | D5:47 -\n"
                                           "2 lead 16 F#5\n"
                                           "4 drums 32 s Bb3\n"
                                           "end\n"));
    // Bb3 is not a kit letter: fix the line and try again.
    ToolRun refused = RunTool("music " + Quoted(scratch.Path("out.mod")) + " --score " + Quoted(scratch.Path("score.txt")));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("score.txt:7: 'Bb3' is not a sound of kit 'drums'"), std::string::npos) << refused.err;
    EXPECT_FALSE(scratch.Exists("out.mod"));

    std::string text = scratch.ReadText("score.txt");
    text.replace(text.find("s Bb3"), 5, "s h");
    scratch.Write("score.txt", text);
    ToolRun made = RunTool("music " + Quoted(scratch.Path("out.mod")) + " --score " + Quoted(scratch.Path("score.txt")));
    ASSERT_EQ(made.status, 0) << made.err;
    Module m = ReadModule(scratch.Read("out.mod"));
    ASSERT_TRUE(m.ok);
    // The order names the same pattern twice, yet it is stored once.
    EXPECT_EQ(m.songLength, 2);
    EXPECT_EQ(m.patternCount, 1);
    // Parameter 0x47 adds 4 and 7 semitones to the note, a major chord. D5 is two semitones above
    // C5, which takes the period from 428 by way of 404 to 381.
    struct Expected {
        int row, channel, sample, period, effect, parameter;
    } cells[] = {
        {0, 0, 3, 428, 0, 0},       // bass C3 sounds at the tracker's C-2
        {32, 0, 0, 0, 0xC, 0},      // a rest silences the channel
        {0, 1, 1, 428, 0, 0},       // lead C5 is also C-2: its wave is two octaves shorter
        {16, 1, 1, 381, 0, 0x47},   // D with a major chord
        {31, 1, 0, 0, 0, 0x47},     // the chord repeats on every row it lasts...
        {32, 1, 0, 0, 0, 0x47},     // ...held ones included
        {48, 1, 1, 302, 0, 0},      // F#, after a continuation line
        {0, 3, 6, 214, 0, 0},       // kit letters play at C-3: s is the second kit sample
        {32, 3, 7, 214, 0, 0},
        {1, 2, 0, 0, 0, 0},         // an unused channel stays empty
    };
    for (const Expected& e : cells) {
        ModCell c = m.Cell(0, e.row, e.channel);
        SCOPED_TRACE(testing::Message() << "row " << e.row << " channel " << e.channel);
        EXPECT_EQ(c.sample, e.sample);
        EXPECT_EQ(c.period, e.period);
        EXPECT_EQ(c.effect, e.effect);
        EXPECT_EQ(c.parameter, e.parameter);
    }
}

// The reported line is where a fault can first be told or where it belongs: a channel left short
// is known only at 'end', a missing 'end' is laid to its pattern line, and a missing order has no
// line at all. Three steps of 32 make 96 rows, hence the overrun.
TEST(MusicScoreTest, MalformedScoresAreRefusedWithFileAndLine) {
    struct Case {
        const char* score;
        const char* message;
    } cases[] = {
        {"order a\npattern a\n1 lead 64 C5\nend\ntempo 120\n", "score.txt:5: unknown word 'tempo'"},
        {"order a\npattern a\n1 lead 64 C2\nend\n", "score.txt:3: note C2 is out of range for 'lead' (C4 to B6)"},
        {"order a\npattern a\n1 lead 64 H5\nend\n", "score.txt:3: 'H5' is not a note"},
        {"order a\npattern a\n1 lead 32 C5 D5 E5\nend\n", "score.txt:3: channel 1 runs past row 64"},
        {"order a\npattern a\n1 lead 32 C5\nend\n", "score.txt:4: channel 1 fills 32 of 64 rows"},
        {"order a\npattern a\n1 tuba 64 C5\nend\n", "score.txt:3: unknown instrument 'tuba'"},
        {"order a\npattern a\n5 lead 64 C5\nend\n", "score.txt:3: channel '5' is not 1 to 4"},
        {"order a\npattern a\n1 lead 0 C5\nend\n", "score.txt:3: step '0' is not 1 to 64"},
        {"order a b\npattern a\n1 lead 64 C5\nend\n", "score.txt:1: the order names unknown pattern 'b'"},
        {"order a\npattern a\n1 lead 64 C5\n", "score.txt:2: pattern 'a' has no 'end'"},
        {"pattern a\n1 lead 64 C5\nend\n", "no 'order' line"},
        {"order a\npattern a\nend\npattern a\nend\n", "score.txt:4: pattern 'a' defined twice"},
        {"order a\n1 lead 64 C5\n", "score.txt:2: channel line outside a pattern"},
    };
    ScratchDirectory scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        scratch.Write("score.txt", std::string(c.score));
        ToolRun r = RunTool("music " + Quoted(scratch.Path("out.mod")) + " --score " + Quoted(scratch.Path("score.txt")));
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The directory is shared by all cases, so a module written by one would fail the later
        // ones too.
        EXPECT_FALSE(scratch.Exists("out.mod"));
    }
    // A missing output path and an unreadable score end with the same status 2 as a faulty score.
    EXPECT_EQ(RunTool("music").status, 2);
    EXPECT_EQ(RunTool("music " + Quoted(scratch.Path("out.mod")) + " --score " + Quoted(scratch.Path("missing.txt"))).status, 2);
    EXPECT_EQ(RunTool("music --help").status, 0);
}
}
