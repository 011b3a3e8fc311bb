// Small synthesis kit for the sound and music generators: a seeded noise
// source, one-pole and biquad filters, envelopes and a 16-bit WAV writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

const double kPi = 3.14159265358979323846;

// xorshift32: the same seed gives the same noise on every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }   // [0, 1)
    double Between(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double White() { return Uniform() * 2.0 - 1.0; }                   // [-1, 1)

private:
    uint32_t state;
};

// Second-order filter in the usual cookbook forms.
class Biquad {
public:
    static Biquad LowPass(double rate, double freq, double q);
    static Biquad HighPass(double rate, double freq, double q);
    static Biquad BandPass(double rate, double freq, double q);   // peak gain 1
    // Changes the coefficients but keeps the state, for swept filters.
    void Retune(const Biquad& other);
    double Run(double x);

private:
    static Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A decaying resonance: rings at freq with the given time constant when struck.
class Resonator {
public:
    Resonator(double rate, double freq, double decaySeconds);
    double Run(double x);

private:
    double c1 = 0, c2 = 0, gain = 0, y1 = 0, y2 = 0;
};

// exp(-t / tau) with tau in seconds.
double Decay(double t, double tau);
// 0 -> 1 over [start, start + length], clamped at both ends, raised-cosine shaped.
double Rise(double t, double start, double length);

// Scales so the largest sample is peak (of full scale 1.0), removes any offset
// first and shapes fadeIn / fadeOut seconds at the two ends so nothing clicks.
void Finish(std::vector<double>& samples, double rate, double peak, double fadeIn, double fadeOut);

// Mono 16-bit PCM WAV; false when the file cannot be written whole.
bool WriteWav(const std::string& path, const std::vector<double>& samples, int rate);
// The same bytes in memory (for tests of the writer and for comparing runs).
std::vector<uint8_t> WavBytes(const std::vector<double>& samples, int rate);

}
