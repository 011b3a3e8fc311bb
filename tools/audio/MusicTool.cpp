// beamset-tools music: composes the title music as a 4-channel tracker module
// ("M.K." layout) from a score and instruments synthesised here.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/Tools.h"
#include "tools/audio/MusicScore.h"
#include "tools/audio/SoundSynth.h"

using namespace synth;

// A const at namespace scope has internal linkage by default, so extern is needed to refer to a
// definition elsewhere. It must also stay outside the unnamed namespace, which would make it a
// different, local name.
extern const char kTitleScore[];

namespace {
const char kMusicUsage[] =
    "usage: beamset-tools music OUT.mod [--score FILE]\n"
    "Writes the title music: a 4-channel module in the common \"M.K.\" layout\n"
    "with synthesised instruments. The score is the built-in one\n"
    "(tools/TitleScore.cpp) unless --score names another file in the same\n"
    "format (described in tools/MusicScore.h). Errors in a score name the\n"
    "file and line; the exit status is then 2.\n";

// Playback rates of the tracker's C-2 and C-3 at finetune 0.
const double kRateC2 = 3546894.6 / 428;
// Half the period doubles the rate: about 16574 samples a second against 8287. Drums are
// synthesised at this rate because kit notes play at C-3; the tonal instruments are built for C-2.
const double kRateC3 = 3546894.6 / 214;

struct Sample {
    const char* name;
    int volume;      // 0 to 64
    int finetune;    // -8 to 7, eighths of a semitone
    int loopStart;   // in bytes; with loopLength 0 the sample plays once
    int loopLength;
    std::vector<int8_t> data;
};

// Scales to peak (of 127) and makes the sample a whole number of words.
std::vector<int8_t> ToBytes(const std::vector<double>& wave, int peak) {
    // The largest magnitude is mapped to peak, so peak must not exceed 127 or the cast to int8_t
    // would overflow. A wave of zeros stays zero instead of being divided by zero.
    double largest = 0;
    for (double v : wave) largest = std::max(largest, std::fabs(v));
    std::vector<int8_t> out;
    for (double v : wave) out.push_back((int8_t)std::lround(largest > 0 ? v * peak / largest : 0));
    // The module stores sample lengths in 16-bit words, so an odd byte count could not be
    // expressed.
    if (out.size() % 2) out.push_back(0);
    return out;
}

// One-shot samples start with a silent word (the tracker's idle loop) and
// fade to zero so a note ends without a click.
std::vector<int8_t> OneShot(std::vector<double> wave, int peak) {
    size_t fade = std::min<size_t>(256, wave.size());
    // Works backwards from the end: i = 0 multiplies the last sample by 0, and the factor climbs
    // towards 1 over up to 256 samples.
    for (size_t i = 0; i < fade; i++) wave[wave.size() - 1 - i] *= (double)i / fade;
    std::vector<int8_t> out = ToBytes(wave, peak);
    // Matches the loop of one word at offset 0 that ModuleBytes writes for samples without a loop.
    // The wave needs at least one sample, which ToBytes pads to the two bytes written here.
    out[0] = out[1] = 0;
    return out;
}

// A plucked tone: harmonics of a cycle-sample wave, the higher ones
// dying sooner. Whole-sample cycles keep every instrument in tune together.
std::vector<double> Pluck(int cycle, int harmonics, double seconds, double baseDecay, double decayPerHarmonic,
                          double rolloff) {
    std::vector<double> w((size_t)(seconds * kRateC2));
    for (size_t i = 0; i < w.size(); i++) {
        double t = i / kRateC2, s = 0;
        for (int h = 1; h <= harmonics; h++) {
            // Harmonic h starts at level h^-rolloff and decays at baseDecay + decayPerHarmonic * h
            // per second. For the lead that is 4.5 for the first harmonic and 14.5 for the sixth,
            // so the tone mellows as it rings. harmonics must stay below cycle / 2, or the top
            // ones would alias.
            s += std::pow(h, -rolloff) * std::exp(-t * (baseDecay + decayPerHarmonic * h)) *
                 std::sin(2 * kPi * h * (double)i / cycle);
        }
        w[i] = s * Rise(t, 0, 0.004);
    }
    return w;
}

// The partial at 5.4 is not a whole multiple of the fundamental, which gives the strike its
// metallic colour. It also fades fastest, leaving a nearly harmonic tail.
std::vector<double> Bell() {
    const int cycle = 16;
    const double partial[] = {1.0, 2.0, 3.0, 5.4}, level[] = {1.0, 0.45, 0.2, 0.12}, decay[] = {1.6, 3.5, 6, 10};
    std::vector<double> w((size_t)(1.1 * kRateC2));
    for (size_t i = 0; i < w.size(); i++) {
        double t = i / kRateC2, s = 0;
        for (int k = 0; k < 4; k++) s += level[k] * std::exp(-t * decay[k]) * std::sin(2 * kPi * partial[k] * i / cycle);
        w[i] = s * Rise(t, 0, 0.002);
    }
    return w;
}

// A soft organ with a gentle chorus. The loop holds 128 cycles of one voice
// and 129 of the other, so both meet again exactly at the loop's end.
Sample Pad() {
    const int cycle = 32, attack = 1024, loop = 4096;
    std::vector<double> w(attack + loop);
    for (size_t i = 0; i < w.size(); i++) {
        // Voice a makes 4096 / 32 = 128 cycles per loop and b makes 129. The small difference
        // drifts them through one full beat per loop, so changing cycle or loop must keep both
        // counts whole.
        double a = 2 * kPi * (double)i / cycle, b = 2 * kPi * 129.0 * (double)i / loop;
        double s = 0;
        const double level[] = {1.0, 0.45, 0.22, 0.1};
        for (int h = 1; h <= 4; h++) s += level[h - 1] * (std::sin(h * a) + std::sin(h * b));
        // The attack lies wholly before the loop start, so the level is already constant in the
        // part that repeats.
        w[i] = s * (i < (size_t)attack ? Rise((double)i, 0, attack) : 1.0);
    }
    // Goes through ToBytes directly, since the silent start and end fade of OneShot would put a
    // gap into the loop. loopStart and loopLength are even because the module stores them in
    // words.
    return {"pad", 24, 1, attack, loop, ToBytes(w, 100)};
}

std::vector<double> Kick() {
    std::vector<double> w((size_t)(0.3 * kRateC3));
    Noise rng(101);
    double phase = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double t = i / kRateC3;
        // The phase is accumulated because the pitch moves: it drops from 168 Hz towards 48 Hz
        // with a time constant of 25 ms.
        phase += 2 * kPi * (48 + 120 * std::exp(-t / 0.025)) / kRateC3;
        w[i] = std::sin(phase) * std::exp(-t / 0.1) + 0.3 * rng.White() * std::exp(-t / 0.002);
    }
    return w;
}

std::vector<double> Snare() {
    std::vector<double> w((size_t)(0.2 * kRateC3));
    Noise rng(103);
    Biquad bright = Biquad::HighPass(kRateC3, 1200, 0.7);
    for (size_t i = 0; i < w.size(); i++) {
        double t = i / kRateC3;
        w[i] = 0.9 * bright.Run(rng.White()) * std::exp(-t / 0.06) + 0.6 * std::sin(2 * kPi * 185 * t) * std::exp(-t / 0.03);
    }
    return w;
}

std::vector<double> Hat() {
    std::vector<double> w((size_t)(0.07 * kRateC3));
    Noise rng(107);
    // The cutoff has to stay below half the sample rate, here about 8287 Hz.
    Biquad thin = Biquad::HighPass(kRateC3, 6000, 0.7);
    for (size_t i = 0; i < w.size(); i++) w[i] = thin.Run(rng.White()) * std::exp(-(i / kRateC3) / 0.012);
    return w;
}

// The position in this list plus one is the sample number used by kInstruments, so inserting or
// moving an entry means renumbering there.
std::vector<Sample> MakeSamples() {
    std::vector<Sample> s;
    // A 16-sample cycle at kRateC2 sounds at about 518 Hz, some 18 cents below C5; finetune 1
    // raises it by 12.5 cents. Cycle length and octaveShift belong together: the bass cycle of 64
    // samples lies two octaves lower, so its shift is 1 where the lead has 3.
    s.push_back({"lead", 46, 1, 0, 0, OneShot(Pluck(16, 6, 0.85, 2.5, 2.0, 1.3), 110)});
    s.push_back({"bell", 42, 1, 0, 0, OneShot(Bell(), 110)});
    s.push_back({"bass", 52, 1, 0, 0, OneShot(Pluck(64, 8, 1.1, 1.2, 0.7, 1.0), 115)});
    s.push_back(Pad());
    s.push_back({"kick", 56, 0, 0, 0, OneShot(Kick(), 120)});
    s.push_back({"snare", 38, 0, 0, 0, OneShot(Snare(), 100)});
    s.push_back({"hat", 24, 0, 0, 0, OneShot(Hat(), 90)});
    return s;
}

// Sample numbers follow MakeSamples; a kit's letters name consecutive samples.
const ScoreInstrument kInstruments[] = {
    {"lead", 1, 3, nullptr}, {"bell", 2, 3, nullptr}, {"bass", 3, 1, nullptr},
    {"pad", 4, 2, nullptr},  {"drums", 5, 0, "ksh"},
};

// The module format is big-endian, whatever the machine running the tool.
void PutBig16(std::vector<uint8_t>& out, int v) {
    out.push_back((uint8_t)(v >> 8));
    out.push_back((uint8_t)v);
}

void PutText(std::vector<uint8_t>& out, const char* text, size_t width) {
    size_t n = std::strlen(text);
    for (size_t i = 0; i < width; i++) out.push_back(i < n ? (uint8_t)text[i] : 0);
}

// Writes the fields strictly in file order: title, 31 sample headers of 30 bytes, song length and
// order table, tag, patterns, then sample data. It relies on the limits ParseScore enforces: 1 to
// 128 order entries, each a valid pattern index.
std::vector<uint8_t> ModuleBytes(const Score& score, const std::vector<Sample>& samples) {
    std::vector<uint8_t> out;
    PutText(out, "Beamset title", 20);
    for (int i = 0; i < 31; i++) {
        if (i < (int)samples.size()) {
            const Sample& s = samples[i];
            PutText(out, s.name, 22);
            PutBig16(out, (int)s.data.size() / 2);
            // Finetune is a signed 4-bit value, so -1 is stored as 15.
            out.push_back((uint8_t)(s.finetune & 15));
            out.push_back((uint8_t)s.volume);
            // Offsets and lengths are in words. A sample without a loop gets start 0 and length 1,
            // which repeats its silent first word.
            PutBig16(out, s.loopLength ? s.loopStart / 2 : 0);
            PutBig16(out, s.loopLength ? s.loopLength / 2 : 1);
        } else {
            // An unused slot must still take 30 bytes, 28 here and 2 for the loop length, or the
            // fields after it would shift.
            PutText(out, "", 28);
            PutBig16(out, 1);
        }
    }
    out.push_back((uint8_t)score.order.size());
    out.push_back(0);   // the song starts again from its first position
    int patternCount = 0;
    for (int i = 0; i < 128; i++) {
        // The table has 128 entries whatever the song length; the unused ones are 0, which does
        // not raise the pattern count.
        int p = i < (int)score.order.size() ? score.order[i] : 0;
        out.push_back((uint8_t)p);
        patternCount = std::max(patternCount, p + 1);
    }
    PutText(out, "M.K.", 4);
    // Only patterns up to the highest one played are stored, as readers expect.
    for (int p = 0; p < patternCount; p++) {
        for (int row = 0; row < kPatternRows; row++) {
            for (int c = 0; c < kChannels; c++) {
                const TrackerCell& cell = score.patterns[p].cells[row][c];
                // Packs a cell into four bytes, with the sample number split around the 12-bit
                // period. Sample 1 at period 428 with arpeggio 47 becomes 01 AC 10 47 in hex.
                out.push_back((uint8_t)((cell.sample & 0xF0) | ((cell.period >> 8) & 0x0F)));
                out.push_back((uint8_t)cell.period);
                out.push_back((uint8_t)(((cell.sample & 0x0F) << 4) | (cell.effect & 0x0F)));
                out.push_back((uint8_t)cell.parameter);
            }
        }
    }
    // Sample data follows in header order without separators; a reader finds each start by adding
    // up the lengths.
    for (const Sample& s : samples) {
        for (int8_t v : s.data) out.push_back((uint8_t)v);
    }
    return out;
}

// Appends to text, so the caller clears it first. fread returns 0 both at the end and on an error,
// and ferror tells the two apart.
bool ReadText(const char* path, std::string& text) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
}

int ToolMusic(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::fputs(kMusicUsage, stdout);
        return 0;
    }
    const char* output = nullptr;
    const char* scoreFile = nullptr;
    for (int i = 0; i < argc; i++) {
        // A "--score" without a file name after it falls through to the usage error, as does a
        // second output name.
        if (std::strcmp(argv[i], "--score") == 0 && i + 1 < argc) {
            scoreFile = argv[++i];
        } else if (!output && argv[i][0] != '-') {
            output = argv[i];
        } else {
            std::fputs(kMusicUsage, stderr);
            return 2;
        }
    }
    if (!output) {
        std::fputs(kMusicUsage, stderr);
        return 2;
    }
    std::string text = kTitleScore, name = "built-in title score";
    if (scoreFile) {
        text.clear();
        name = scoreFile;
        if (!ReadText(scoreFile, text)) {
            std::fprintf(stderr, "beamset-tools music: cannot read '%s'\n", scoreFile);
            return 2;
        }
    }
    Score score;
    std::string error;
    if (!ParseScore(text, name, kInstruments, (int)(sizeof kInstruments / sizeof kInstruments[0]), score, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // The whole module is built in memory before the output is opened, so a faulty score leaves an
    // existing output file untouched.
    std::vector<uint8_t> bytes = ModuleBytes(score, MakeSamples());
    FILE* f = std::fopen(output, "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered data may reach the disk only at fclose, so its failure counts as a write error.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "beamset-tools music: cannot write '%s'\n", output);
        std::remove(output);
        return 1;
    }
    return 0;
}
