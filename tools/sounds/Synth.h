#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace orbrace::tools {

// Mono float samples at SAMPLE_RATE, nominally in -1..1.
using Samples = std::vector<float>;

inline constexpr int SAMPLE_RATE = 22050;  // Hz
inline constexpr double TAU = 2.0 * std::numbers::pi;

inline size_t SamplesFor(double seconds) {
    return static_cast<size_t>(seconds * SAMPLE_RATE);
}
inline double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A small deterministic generator, so every run writes the same files.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 2654435761u + 1u) {}
    // Uniform in [0, 1).
    double Next();
    // Uniform in [-1, 1).
    double Noise() { return Next() * 2.0 - 1.0; }

private:
    uint64_t state_;
};

// An RBJ biquad whose cutoff can move every sample.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double hz, double q) : kind_(kind) { Set(hz, q); }
    void Set(double hz, double q);
    double Process(double x);

private:
    Kind kind_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Linear attack to 1 over `attack` seconds, then exponential decay with time constant `decay`.
double AttackDecay(double t, double attack, double decay);
// Attack, decay to sustain, hold until `length`, then release over `release` (seconds).
double Adsr(double t, double length, double attack, double decay, double sustain, double release);
// A band-limited sawtooth from its first harmonics.
double Saw(double phase, double hz);
double Triangle(double phase);

// Scales so the loudest sample is `peak`.
void Normalize(Samples& samples, float peak);
// Short fades at both ends so a sound effect never starts or stops with a click.
void FadeEnds(Samples& samples, double seconds);
void SoftClip(Samples& samples, float drive);

}  // namespace orbrace::tools
