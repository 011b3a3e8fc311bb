// Tests of the sound effects generator: file format, levels, lengths, rough
// character of each effect, repeatability, and the mixer accepting them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/AudioTestSupport.h"
#include "tests/ScratchDirectory.h"
#include "tests/ToolRunner.h"

namespace {
struct EffectExpectation {
    const char* name;
    double shortest, longest;   // seconds
    double lowPitch, highPitch; // rough frequency from zero crossings, Hz
};

// The game's effect index order. The pitch bands tell a bird from a knock or a
// splash: a recipe that went wrong or a file that got another's sound fails.
const EffectExpectation kEffects[] = {
    {"construction", 0.15, 0.4, 200, 1200},  {"crack", 0.3, 0.7, 300, 1500},
    {"creak0", 0.4, 0.8, 400, 1500},         {"creak1", 0.3, 0.7, 400, 1500},
    {"applause", 2.0, 3.0, 1500, 4000},      {"trainwhistle", 0.9, 1.5, 600, 1500},
    {"trainchuff", 0.15, 0.4, 500, 2000},    {"splash", 0.5, 1.0, 1000, 3500},
    {"birdSong0", 0.4, 1.2, 2500, 5000},     {"birdSong1", 0.4, 1.2, 2500, 5000},
    {"birdSong2", 0.4, 1.2, 2500, 5000},     {"birdSong3", 0.4, 1.2, 2500, 5000},
    {"birdSong4", 0.4, 1.2, 2500, 5000},     {"birdSong5", 0.4, 1.2, 2500, 5000},
};

class SoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new ScratchDirectory();
        run = RunTool("sounds " + Quoted(dir->Path()));
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static std::string File(const char* name) { return std::string("sounds/") + name + ".wav"; }

    static ScratchDirectory* dir;
    static ToolRun run;
};
ScratchDirectory* SoundsTest::dir = nullptr;
ToolRun SoundsTest::run;

TEST_F(SoundsTest, EveryEffectIsQuietEnoughFadedAndAsLongAsItShouldBe) {
    ASSERT_EQ(run.status, 0) << run.err;
    for (const EffectExpectation& e : kEffects) {
        SCOPED_TRACE(e.name);
        WavInfo w = ReadWav(dir->Read(File(e.name)));
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.bits, 16);
        double seconds = (double)w.samples.size() / w.rate;
        EXPECT_GE(seconds, e.shortest);
        EXPECT_LE(seconds, e.longest);

        int peak = 0;
        double sum = 0;
        for (int16_t v : w.samples) {
            peak = std::max(peak, std::abs((int)v));
            sum += v;
        }
        // Rough pitch: zero crossings per block, weighted by the block's
        // energy so that the pauses between calls do not count.
        const size_t block = 256;
        double weightedPitch = 0, energy = 0;
        for (size_t start = 0; start + block <= w.samples.size(); start += block) {
            double e = 0;
            int crossings = 0;
            for (size_t i = start; i < start + block; i++) {
                e += (double)w.samples[i] * w.samples[i];
                if (i > start && (w.samples[i - 1] < 0) != (w.samples[i] < 0)) crossings++;
            }
            weightedPitch += e * crossings / 2.0 * w.rate / block;
            energy += e;
        }
        double pitch = weightedPitch / energy;
        // Around -6 dBFS: two effects together stay clear of clipping.
        EXPECT_GT(peak, 32767 * 0.4);
        EXPECT_LT(peak, 32767 * 0.6);
        EXPECT_LT(std::fabs(sum / w.samples.size()), 200.0) << "offset";
        // Ends fade to silence so nothing clicks.
        EXPECT_LE(std::abs((int)w.samples.front()), 300);
        EXPECT_LE(std::abs((int)w.samples.back()), 300);
        EXPECT_GE(pitch, e.lowPitch);
        EXPECT_LE(pitch, e.highPitch);
    }
}

TEST_F(SoundsTest, SameBytesEveryRun) {
    ASSERT_EQ(run.status, 0) << run.err;
    ScratchDirectory again;
    ASSERT_EQ(RunTool("sounds " + Quoted(again.Path())).status, 0);
    for (const EffectExpectation& e : kEffects) {
        EXPECT_EQ(dir->Read(File(e.name)), again.Read(File(e.name))) << e.name;
    }
}

TEST_F(SoundsTest, TheMixerLoadsEveryEffect) {
    ASSERT_EQ(run.status, 0) << run.err;
    SilentMixer mixer;
    ASSERT_TRUE(mixer.opened) << SDL_GetError();
    for (const EffectExpectation& e : kEffects) {
        std::vector<uint8_t> bytes = dir->Read(File(e.name));
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), (int)bytes.size()), 1);
        EXPECT_NE(chunk, nullptr) << e.name << ": " << Mix_GetError();
        if (chunk) Mix_FreeChunk(chunk);
    }
}

TEST(SoundsToolTest, UsageAndUnwritableDirectory) {
    EXPECT_EQ(RunTool("sounds").status, 2);
    EXPECT_EQ(RunTool("sounds a b").status, 2);
    ToolRun help = RunTool("sounds --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: beamset-tools sounds OUTDIR"), std::string::npos);

    ScratchDirectory scratch;
    scratch.Write("plain-file", std::string("not a directory"));
    ToolRun blocked = RunTool("sounds " + Quoted(scratch.Path("plain-file")));
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("cannot"), std::string::npos);
}
}
