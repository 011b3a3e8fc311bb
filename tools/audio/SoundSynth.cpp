// Synthesis kit shared by the sound and music generators.
#include "tools/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace synth {

// The coefficients come from the angle per sample w and the bandwidth term alpha, and Make
// normalises them. freq must lie between 0 and rate / 2 and q above 0, which keeps alpha positive
// and the filter stable. A constant input passes with gain 1.
Biquad Biquad::LowPass(double rate, double freq, double q) {
    double w = 2 * kPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double rate, double freq, double q) {
    double w = 2 * kPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(double rate, double freq, double q) {
    double w = 2 * kPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return Make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// Divides by a0 so that Run needs no division per sample. The new filter starts with zeroed
// history.
Biquad Biquad::Make(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

// Assigning the whole object would also replace the past samples and cause a jump in the output.
void Biquad::Retune(const Biquad& other) {
    b0 = other.b0;
    b1 = other.b1;
    b2 = other.b2;
    a1 = other.a1;
    a2 = other.a2;
}

double Biquad::Run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value moves first; the other order would lose it.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

Resonator::Resonator(double rate, double freq, double decaySeconds) {
    // r is the decay per sample, chosen so that the ringing falls to 1/e after decaySeconds: 0.045
    // s at 22050 Hz is about 992 samples.
    double w = 2 * kPi * freq / rate;
    double r = std::exp(-1.0 / (decaySeconds * rate));
    c1 = 2 * r * std::cos(w);
    c2 = -r * r;
    gain = std::sin(w);   // a unit impulse then rings with amplitude 1
}

double Resonator::Run(double x) {
    double y = gain * x + c1 * y1 + c2 * y2;
    y2 = y1;
    y1 = y;
    return y;
}

// Returns 0 before time 0, where the bare formula would exceed 1.
double Decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }

double Rise(double t, double start, double length) {
    // With length 0 the two tests cover every t, giving a plain step without dividing by zero.
    if (t <= start) return 0;
    if (t >= start + length) return 1;
    return 0.5 - 0.5 * std::cos(kPi * (t - start) / length);
}

void Finish(std::vector<double>& samples, double rate, double peak, double fadeIn, double fadeOut) {
    // A gentle DC blocker: noise through resonant filters can leave an offset.
    double x1 = 0, y1 = 0;
    // Subtracting the previous input cancels a constant level, while the 0.995 feedback keeps all
    // but the lowest frequencies.
    for (double& s : samples) {
        double y = s - x1 + 0.995 * y1;
        x1 = s;
        y1 = y;
        s = y;
    }
    size_t n = samples.size();
    // Runs before the peak is measured, since fading afterwards could leave the result quieter
    // than peak.
    for (size_t i = 0; i < n; i++) {
        double t = i / rate, left = (n - 1 - i) / rate;
        if (t < fadeIn) samples[i] *= Rise(t, 0, fadeIn);
        if (left < fadeOut) samples[i] *= Rise(left, 0, fadeOut);
    }
    double largest = 0;
    for (double s : samples) largest = std::max(largest, std::fabs(s));
    if (largest > 0) {
        for (double& s : samples) s *= peak / largest;
    }
}

std::vector<uint8_t> WavBytes(const std::vector<double>& samples, int rate) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; i++) out.push_back((uint8_t)(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        out.push_back((uint8_t)v);
        out.push_back((uint8_t)(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    uint32_t dataBytes = (uint32_t)samples.size() * 2;
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);   // PCM
    u16(1);   // mono
    u32((uint32_t)rate);
    u32((uint32_t)rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (double s : samples) {
        long v = std::lround(s * 32767.0);
        // Limits both ends to 32767 in magnitude, so an overshoot clips instead of wrapping round
        // to the opposite sign.
        if (v > 32767) v = 32767;
        if (v < -32767) v = -32767;
        u16((uint16_t)(int16_t)v);
    }
    return out;
}

bool WriteWav(const std::string& path, const std::vector<double>& samples, int rate) {
    std::vector<uint8_t> bytes = WavBytes(samples, rate);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

}
