// What the player hears, measured: the game binary runs with its window on
// SDL's dummy video driver and its sound on SDL's disk driver, which writes
// the mix as it plays (signed 16-bit stereo, 44,100 frames a second, in real
// time), and the recording is measured here.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/ScratchDirectory.h"

namespace {
const std::string kBuild = BEAMSET_BINARY_DIR;
const int kRate = 44100;

std::vector<uint8_t> Options(int32_t music, int32_t effects) {
    std::vector<uint8_t> b;
    for (int32_t v : {102, 0, music, effects, 0, 0})
        for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
    return b;
}

struct Recording {
    std::vector<int16_t> left;   // one channel is enough: every sound is mono
    int peak = 0;                // over both channels
};

// Runs the game with the script; the mix goes to mix.raw.
Recording RunRecorded(const ScratchDirectory& dir, const std::string& arguments, std::string* err) {
    std::string command = "cd '" + dir.Path() +
                          "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=mix.raw "
                          "BEAMSET_AUDIO_TRACE=1 '" + kBuild +
                          "/beamset' --data data --user-dir player " + arguments + " > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    Recording r;
    *err = dir.ReadText("err.txt");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return r;
    std::vector<uint8_t> raw = dir.Read("mix.raw");
    for (size_t i = 0; i + 3 < raw.size(); i += 4) {
        int16_t l = (int16_t)(raw[i] | raw[i + 1] << 8), rr = (int16_t)(raw[i + 2] | raw[i + 3] << 8);
        r.left.push_back(l);
        r.peak = std::max(r.peak, std::max(std::abs((int)l), std::abs((int)rr)));
    }
    return r;
}

double Dbfs(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    if (to <= from) return -200;
    for (size_t i = from; i < to; i++) sum += (double)s[i] * s[i];
    double rms = std::sqrt(sum / (double)(to - from)) / 32768.0;
    return rms > 0 ? 20 * std::log10(rms) : -200;
}

// Where the sound next rises out of silence, from sample `from` on: the start
// of the first 5 ms window louder than -50 dBFS; -1 when none.
long Onset(const std::vector<int16_t>& s, size_t from) {
    const size_t w = kRate / 200;
    for (size_t i = from; i + w < s.size(); i += w / 4) {
        if (Dbfs(s, i, i + w) > -50) return (long)i;
    }
    return -1;
}

// Where in the output the device stood (frames mixed) when it started each
// play of a sample.
std::vector<long> TracePlays(const std::string& err, unsigned sample) {
    std::vector<long> out;
    size_t at = 0;
    while ((at = err.find("audio trace: ", at)) != std::string::npos) {
        at += 13;
        unsigned s = 0;
        long frames = 0;
        if (std::sscanf(err.c_str() + at, "play %u %ld", &s, &frames) == 2 && s == sample) out.push_back(frames);
    }
    return out;
}

void CopyData(const ScratchDirectory& dir) {
    std::filesystem::copy(kBuild + "/data", dir.Path("data"), std::filesystem::copy_options::recursive);
}
}  // namespace

// The title plays its module; at volume 0 it is silent, and so is everything.
TEST(AudioOutputTest, TheTitleMusicSoundsAndVolumeZeroIsSilence) {
    ScratchDirectory dir;
    CopyData(dir);
    // Tap the intro away at frame 2; the title screen starts the module.
    dir.Write("title.txt", std::string("2 tap 160 120\n100 quit\n"));
    std::string err;
    dir.Write("player/options.dat", Options(11, 11));
    Recording loud = RunRecorded(dir, "--script title.txt", &err);
    ASSERT_GT(loud.left.size(), (size_t)kRate * 2) << err;
    double level = Dbfs(loud.left, kRate, loud.left.size() - kRate / 4);
    EXPECT_GT(level, -35.0) << "the title music at volume 11";
    EXPECT_LT(loud.peak, 32767) << "clipped";

    dir.Write("player/options.dat", Options(0, 0));
    Recording quiet = RunRecorded(dir, "--script title.txt", &err);
    ASSERT_GT(quiet.left.size(), (size_t)kRate * 2) << err;
    EXPECT_LT(quiet.peak, 8) << "music and effects at volume 0";
    std::printf("title music at volume 11: %.1f dBFS, peak %d; at volume 0: peak %d\n", level, loud.peak,
                quiet.peak);
}

// Two beams built 30 frames apart: each construction sound is heard within a
// frame or two (66 ms) of the moment the game started it. The device's trace
// gives that moment as a position in its output, which the disk driver
// writes from the start.
TEST(AudioOutputTest, EffectsSoundWhenTheyAreTriggered) {
    ScratchDirectory dir;
    CopyData(dir);
    dir.Write("player/options.dat", Options(6, 11));
    // The first bridge's anchors are at screen (128, 144) and (192, 144) at
    // the start view; the briefing's start label is right-aligned at (296, 186).
    dir.Write("beams.txt", std::string("2 tap 280 194\n"
                                       "10 down 128 144\n11 move 148 144\n12 up 148 144\n"
                                       "42 down 192 144\n43 move 172 144\n44 up 172 144\n"
                                       // The move tool drags the free joint 40 pixels up: its beams
                                       // are now too long and crack as the test run starts.
                                       "50 tap 259 17\n53 down 148 144\n54 move 148 104\n55 up 148 104\n"
                                       "58 tap 100 12\n"
                                       "90 quit\n"));
    std::string err;
    Recording r = RunRecorded(dir, "--pack Bridges.exp --level 0 --script beams.txt", &err);
    ASSERT_GT(r.left.size(), (size_t)kRate * 2) << err;
    long first = Onset(r.left, 0);
    ASSERT_GE(first, 0) << "no sound at all";
    // Past the first sound's end (0.25 s) before looking for the second.
    long second = Onset(r.left, (size_t)first + kRate * 3 / 10);
    ASSERT_GT(second, first);
    std::vector<long> started = TracePlays(err, 0);   // the construction sound is the first sample loaded
    ASSERT_EQ(started.size(), 2u) << err;
    for (int k = 0; k < 2; k++) {
        double startedMs = started[k] * 1000.0 / kRate;
        double heardMs = (k == 0 ? first : second) * 1000.0 / kRate;
        std::printf("construction sound %d: started at %.0f ms of output, heard from %.0f ms\n", k + 1, startedMs,
                    heardMs);
        EXPECT_GE(heardMs, startedMs - 6.0);   // the onset window is 5 ms
        EXPECT_LE(heardMs, startedMs + 66.0) << "more than two frames late";
    }
    // The crack of the over-long beams, started with the test run.
    std::vector<long> cracks = TracePlays(err, 1);
    ASSERT_FALSE(cracks.empty()) << err;
    long crackHeard = Onset(r.left, (size_t)std::max(0L, cracks[0] - kRate / 100));
    double crackMs = cracks[0] * 1000.0 / kRate, crackHeardMs = crackHeard * 1000.0 / kRate;
    std::printf("crack: started at %.0f ms of output, heard from %.0f ms\n", crackMs, crackHeardMs);
    EXPECT_GE(crackHeardMs, crackMs - 11.0);
    EXPECT_LE(crackHeardMs, crackMs + 66.0);
    EXPECT_LT(r.peak, 32767);
}

// No audio device: the game runs silent, says so once, and plays on.
TEST(AudioOutputTest, NoDeviceRunsSilentWithOneLine) {
    ScratchDirectory dir;
    CopyData(dir);
    dir.Write("player/options.dat", Options(6, 6));
    dir.Write("short.txt", std::string("2 tap 160 120\n20 quit\n"));
    std::string command = "cd '" + dir.Path() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=nosuchdriver '" + kBuild +
                          "/beamset' --data data --user-dir player --script short.txt > out.txt 2> err.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string err = dir.ReadText("err.txt");
    EXPECT_NE(err.find("no audio device"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
}
