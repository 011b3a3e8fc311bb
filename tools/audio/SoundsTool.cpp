// beamset-tools sounds: synthesises the game's fourteen sound effects as WAVs.
// Every effect is a recipe below; the noise seeds are fixed, so the same
// build makes the same bytes.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/Tools.h"
#include "tools/audio/SoundSynth.h"

using namespace synth;

namespace {
const int kRate = 22050;
// -6 dBFS: two effects at full volume over the music must not clip.
const double kPeak = 0.5;

const char kSoundsUsage[] =
    "usage: beamset-tools sounds OUTDIR\n"
    "Synthesises the fourteen effects into OUTDIR/sounds/ as mono 16-bit PCM WAVs\n"
    "at 22050 Hz, peaking at -6 dBFS: construction, crack, creak0, creak1,\n"
    "applause, trainwhistle, trainchuff, splash and birdSong0 to birdSong5.\n"
    "The recipes are in tools/SoundsTool.cpp.\n";

typedef std::vector<double> Buffer;

Buffer Silence(double seconds) { return Buffer((size_t)std::lround(seconds * kRate), 0.0); }

double TimeOf(size_t i) { return (double)i / kRate; }

// A hammer knock: a short noisy strike ringing a few damped wooden modes.
Buffer Construction() {
    Buffer b = Silence(0.25);
    Noise rng(11);
    Resonator modes[] = {{kRate, 165, 0.045}, {kRate, 400, 0.03}, {kRate, 930, 0.018}, {kRate, 2050, 0.007}};
    const double weight[] = {1.0, 0.75, 0.5, 0.3};
    Biquad click = Biquad::HighPass(kRate, 1500, 0.7);
    for (size_t i = 0; i < b.size(); i++) {
        double t = TimeOf(i);
        double strike = t < 0.004 ? rng.White() * (1 - t / 0.004) : 0;
        double s = 0;
        for (int m = 0; m < 4; m++) s += weight[m] * modes[m].Run(strike);
        s += 0.6 * click.Run(strike);
        s += 0.35 * std::sin(2 * kPi * 85 * t) * Decay(t, 0.025);
        b[i] = s;
    }
    Finish(b, kRate, kPeak, 0.0005, 0.03);
    return b;
}

// A beam snapping: a sharp broadband crack, a low crunch and a crackle tail
// of splinters, each a tiny noise burst, thinning out and quietening.
Buffer Crack() {
    Buffer b = Silence(0.5);
    Noise rng(23);
    Biquad snap = Biquad::HighPass(kRate, 700, 0.7);
    Resonator crunch(kRate, 140, 0.05);
    Biquad splinterTone = Biquad::BandPass(kRate, 2200, 0.8);
    Resonator splinterBody(kRate, 900, 0.004);
    int splinterLeft = 0;
    double splinterLevel = 0;
    for (size_t i = 0; i < b.size(); i++) {
        double t = TimeOf(i);
        double burst = t < 0.03 ? rng.White() * Decay(t, 0.006) : 0;
        double s = 3.5 * snap.Run(burst) + 2.0 * crunch.Run(burst);
        if (splinterLeft == 0 && t > 0.01 && rng.Uniform() < 0.03 * Decay(t, 0.1)) {
            splinterLeft = (int)rng.Between(15, 50);
            splinterLevel = rng.Between(0.3, 1.0) * Decay(t, 0.15);
        }
        double splinter = 0;
        if (splinterLeft > 0) {
            splinterLeft--;
            splinter = rng.White() * splinterLevel;
        }
        s += 1.4 * splinterTone.Run(splinter) + 0.8 * splinterBody.Run(splinter);
        b[i] = s;
    }
    Finish(b, kRate, kPeak, 0.0005, 0.04);
    return b;
}

// Wood under strain: stick-slip pulses at a rate that glides from startRate
// to endRate, each ringing the same wooden resonances.
Buffer Creak(uint32_t seed, double seconds, double startRate, double endRate, double attack, double fadeStart) {
    Buffer b = Silence(seconds);
    Noise rng(seed);
    Resonator bodyA(kRate, 560, 0.014), bodyB(kRate, 1180, 0.008), bodyC(kRate, 2350, 0.004);
    double phase = 1.0, jitter = 1.0;
    for (size_t i = 0; i < b.size(); i++) {
        double t = TimeOf(i);
        double rate = startRate * std::pow(endRate / startRate, t / seconds);
        phase += rate * jitter / kRate;
        double pulse = 0;
        if (phase >= 1.0) {
            phase -= 1.0;
            jitter = rng.Between(0.9, 1.1);
            double envelope = Rise(t, 0, attack) * (1 - Rise(t, fadeStart, seconds - fadeStart));
            pulse = envelope * rng.Between(0.75, 1.0);
        }
        double grain = pulse != 0 ? pulse * rng.White() * 0.3 : 0;
        double x = pulse + grain;
        b[i] = bodyA.Run(x) + 0.8 * bodyB.Run(x) + 0.45 * bodyC.Run(x);
    }
    Finish(b, kRate, kPeak, 0.002, 0.03);
    return b;
}

// A crowd clapping: many short noise bursts, each with its own colour,
// thickening to a peak and thinning out.
Buffer Applause() {
    struct Clap {
        double start, tau, gain;
        Biquad colour;
    };
    Buffer b = Silence(2.5);
    Noise rng(47);
    std::vector<Clap> active;
    Biquad bed = Biquad::BandPass(kRate, 1400, 0.5);
    for (size_t i = 0; i < b.size(); i++) {
        double t = TimeOf(i);
        double crowd = Rise(t, 0, 0.5) * (1 - Rise(t, 1.3, 1.15));
        if (rng.Uniform() < 110.0 * crowd / kRate) {
            double centre = rng.Between(700, 2600);
            active.push_back({t, rng.Between(0.003, 0.007), rng.Between(0.6, 1.0),
                              Biquad::BandPass(kRate, centre, rng.Between(0.8, 2.5))});
        }
        double s = 0.06 * crowd * bed.Run(rng.White());
        for (Clap& c : active) {
            double age = t - c.start;
            double envelope = Rise(age, 0, 0.0008) * Decay(age - 0.0008, c.tau);
            s += c.gain * c.colour.Run(rng.White() * envelope);
        }
        for (size_t k = 0; k < active.size();) {
            if (t - active[k].start > 0.05) {
                active[k] = active.back();
                active.pop_back();
            } else {
                k++;
            }
        }
        b[i] = s;
    }
    Finish(b, kRate, kPeak, 0.02, 0.15);
    return b;
}

// A steam whistle: three detuned chime tones with a pitch scoop at the start,
// a slight sag at the end and breathy steam noise.
Buffer TrainWhistle() {
    const double seconds = 1.2;
    Buffer b = Silence(seconds);
    Noise rng(59);
    const double base = 466.0;
    const double ratio[] = {1.0, 1.19, 1.502};
    double phase[3] = {0, 0, 0};
    Biquad breath = Biquad::BandPass(kRate, base * 1.2, 1.5);
    Biquad hiss = Biquad::HighPass(kRate, 3500, 0.7);
    for (size_t i = 0; i < b.size(); i++) {
        double t = TimeOf(i);
        double scoop = 1 - 0.08 * (1 - Rise(t, 0, 0.22)) - 0.035 * Rise(t, 0.95, 0.25);
        double vibrato = 1 + 0.003 * std::sin(2 * kPi * 5.5 * t);
        double envelope = Rise(t, 0, 0.07) * (1 - Rise(t, 0.98, 0.2));
        double s = 0;
        for (int k = 0; k < 3; k++) {
            double f = base * ratio[k] * scoop * vibrato * (1 + 0.002 * k);
            phase[k] += 2 * kPi * f / kRate;
            s += std::sin(phase[k]) + 0.3 * std::sin(2 * phase[k]) + 0.1 * std::sin(3 * phase[k]);
        }
        s = s / 3 + 0.9 * breath.Run(rng.White()) + 0.12 * hiss.Run(rng.White());
        b[i] = s * envelope;
    }
    Finish(b, kRate, kPeak, 0.01, 0.03);
    return b;
}

// One steam chuff: a noise burst with a fast attack, dark and a little hollow.
Buffer TrainChuff() {
    Buffer b = Silence(0.25);
    Noise rng(61);
    Biquad dark = Biquad::LowPass(kRate, 1500, 0.7);
    Biquad hollow = Biquad::BandPass(kRate, 420, 1.4);
    for (size_t i = 0; i < b.size(); i++) {
        double t = TimeOf(i);
        double envelope = Rise(t, 0, 0.005) * Decay(t - 0.005, 0.05);
        double n = rng.White() * envelope;
        b[i] = 0.8 * dark.Run(n) + 1.1 * hollow.Run(n);
    }
    Finish(b, kRate, kPeak, 0.001, 0.03);
    return b;
}

// Something heavy falling into water: a plop, a noise burst through a falling
// low-pass filter and bubbly droplets rising in pitch.
Buffer Splash() {
    Buffer b = Silence(0.8);
    Noise rng(71);
    Biquad wash;
    double plopPhase = 0;
    for (size_t i = 0; i < b.size(); i++) {
        double t = TimeOf(i);
        if (i % 32 == 0) wash.Retune(Biquad::LowPass(kRate, 450 + 5500 * Decay(t, 0.11), 0.9));
        double envelope = Rise(t, 0, 0.008) * Decay(t, 0.16);
        double s = wash.Run(rng.White()) * envelope;
        plopPhase += 2 * kPi * (110 + 220 * Decay(t, 0.03)) / kRate;
        s += 0.5 * std::sin(plopPhase) * Decay(t, 0.05);
        b[i] = s;
    }
    for (int drop = 0; drop < 16; drop++) {
        double start = rng.Between(0.06, 0.68);
        double length = rng.Between(0.015, 0.04);
        double f0 = rng.Between(600, 1500);
        double amplitude = rng.Between(0.08, 0.25) * (1 - start);
        double phase = 0;
        for (size_t i = (size_t)(start * kRate); i < b.size(); i++) {
            double age = TimeOf(i) - start;
            if (age > length) break;
            phase += 2 * kPi * f0 * (1 + 0.7 * age / length) / kRate;
            b[i] += amplitude * std::sin(phase) * Rise(age, 0, 0.002) * (1 - Rise(age, length * 0.4, length * 0.6));
        }
    }
    Finish(b, kRate, kPeak, 0.002, 0.06);
    return b;
}

// Bird calls are built from pitch sweeps: a sine with a weak second
// harmonic gliding from f0 to f1 along a raised-cosine envelope.
void Sweep(Buffer& b, double start, double length, double f0, double f1, double amplitude) {
    double phase = 0;
    for (size_t i = (size_t)(start * kRate); i < b.size(); i++) {
        double u = (TimeOf(i) - start) / length;
        if (u > 1) break;
        double f = f0 + (f1 - f0) * u;
        phase += 2 * kPi * f / kRate;
        double envelope = std::sin(kPi * u);
        b[i] += amplitude * envelope * (std::sin(phase) + 0.12 * std::sin(2 * phase));
    }
}

// Four rising chirps, the last one longer and higher.
Buffer BirdSong0() {
    Buffer b = Silence(0.6);
    for (int k = 0; k < 3; k++) Sweep(b, 0.02 + 0.13 * k, 0.055, 2600 + 100 * k, 4400 + 150 * k, 0.8);
    Sweep(b, 0.41, 0.09, 3000, 5200, 1.0);
    Finish(b, kRate, kPeak, 0.005, 0.02);
    return b;
}

// A rapid two-note trill ending in a falling slur.
Buffer BirdSong1() {
    Buffer b = Silence(0.75);
    for (int k = 0; k < 14; k++) {
        double f = k % 2 == 0 ? 3300 : 3900;
        Sweep(b, 0.02 + 0.034 * k, 0.024, f, f * 1.04, 0.7 + 0.02 * k);
    }
    Sweep(b, 0.53, 0.16, 4300, 2400, 1.0);
    Finish(b, kRate, kPeak, 0.005, 0.02);
    return b;
}

// A warble: a tone wobbling quickly in pitch, in three swelling phrases.
Buffer BirdSong2() {
    const double seconds = 0.85;
    Buffer b = Silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < b.size(); i++) {
        double t = TimeOf(i);
        double f = 2900 + 300 * t / seconds + 700 * std::sin(2 * kPi * 14 * t);
        phase += 2 * kPi * f / kRate;
        double phrase = std::fmod(t, 0.28) / 0.26;
        double envelope = phrase < 1 ? std::sin(kPi * phrase) : 0;
        b[i] = envelope * (std::sin(phase) + 0.1 * std::sin(2 * phase));
    }
    Finish(b, kRate, kPeak, 0.005, 0.02);
    return b;
}

// A falling cascade of notes with a quick flourish at the end.
Buffer BirdSong3() {
    Buffer b = Silence(1.1);
    double f = 5200;
    for (int k = 0; k < 9; k++) {
        Sweep(b, 0.02 + 0.085 * k, 0.06, f, f * 0.9, 0.7 + 0.03 * k);
        f *= 0.92;
    }
    Sweep(b, 0.82, 0.08, 2800, 4600, 1.0);
    Sweep(b, 0.90, 0.09, 4600, 3000, 0.9);
    Finish(b, kRate, kPeak, 0.005, 0.02);
    return b;
}

// "Tee-too, tee-too": a high and a lower whistle, twice.
Buffer BirdSong4() {
    Buffer b = Silence(0.95);
    for (int k = 0; k < 2; k++) {
        double start = 0.02 + 0.46 * k;
        Sweep(b, start, 0.16, 4000, 4200, 1.0);
        Sweep(b, start + 0.2, 0.2, 3300, 3100, 0.9);
    }
    Finish(b, kRate, kPeak, 0.005, 0.02);
    return b;
}

// Short falling chips at uneven intervals, like a sparrow.
Buffer BirdSong5() {
    Buffer b = Silence(0.5);
    const double starts[] = {0.02, 0.09, 0.17, 0.23, 0.32, 0.40};
    Noise rng(83);
    for (double s : starts) Sweep(b, s, 0.028, rng.Between(4900, 5500), rng.Between(3000, 3400), rng.Between(0.7, 1.0));
    Finish(b, kRate, kPeak, 0.005, 0.02);
    return b;
}

struct Effect {
    const char* name;
    Buffer (*make)();
};

Buffer CreakRising() { return Creak(31, 0.6, 42, 125, 0.15, 0.45); }
Buffer CreakFalling() { return Creak(37, 0.5, 115, 34, 0.03, 0.12); }

// In the game's effect index order.
const Effect kEffects[] = {
    {"construction", Construction}, {"crack", Crack},         {"creak0", CreakRising},
    {"creak1", CreakFalling},       {"applause", Applause},   {"trainwhistle", TrainWhistle},
    {"trainchuff", TrainChuff},     {"splash", Splash},       {"birdSong0", BirdSong0},
    {"birdSong1", BirdSong1},       {"birdSong2", BirdSong2}, {"birdSong3", BirdSong3},
    {"birdSong4", BirdSong4},       {"birdSong5", BirdSong5},
};
}

int ToolSounds(int argc, char** argv) {
    if (WantsHelp(argc, argv)) {
        std::fputs(kSoundsUsage, stdout);
        return 0;
    }
    if (argc != 1) {
        std::fputs(kSoundsUsage, stderr);
        return 2;
    }
    std::filesystem::path dir = std::filesystem::path(argv[0]) / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "beamset-tools sounds: cannot make '%s': %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const Effect& e : kEffects) {
        std::string path = (dir / (std::string(e.name) + ".wav")).string();
        if (!WriteWav(path, e.make(), kRate)) {
            std::fprintf(stderr, "beamset-tools sounds: cannot write '%s'\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
