/*
 * Supplies the building blocks for synthesis: noise, a sweepable filter, envelopes, oscillators
 * and whole-buffer finishing. Oscillators take phase in cycles and envelopes take seconds, so both
 * can be evaluated at any time, while the generator and filter depend on call order.
 */
#include "sounds/Synth.h"

#include <algorithm>

namespace orbrace::tools {

double Rng::Next() {
    // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const uint64_t out = state_ * 2685821657736338717ull;
    // Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so the result
    // never reaches 1.
    return static_cast<double>(out >> 11) * (1.0 / 9007199254740992.0);
}

// Changes only the coefficients and keeps the sample history, so a sweep stays continuous. `q`
// must not be zero.
void Biquad::Set(double hz, double q) {
    // The upper limit, 9922.5 Hz, stays below half the sample rate.
    hz = std::clamp(hz, 10.0, SAMPLE_RATE * 0.45);
    const double w = TAU * hz / SAMPLE_RATE;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    switch (kind_) {
        case Kind::LowPass:
            b0_ = (1.0 - c) / 2.0;
            b1_ = 1.0 - c;
            b2_ = (1.0 - c) / 2.0;
            break;
        case Kind::HighPass:
            b0_ = (1.0 + c) / 2.0;
            b1_ = -(1.0 + c);
            b2_ = (1.0 + c) / 2.0;
            break;
        case Kind::BandPass:
            b0_ = alpha;
            b1_ = 0.0;
            b2_ = -alpha;
            break;
    }
    // Dividing by a0 here spares Process a division per sample.
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0 * c / a0;
    a2_ = (1.0 - alpha) / a0;
}

double Biquad::Process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // Older values must shift first, or they would be overwritten.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double AttackDecay(double t, double attack, double decay) {
    if (t < 0.0) {
        return 0.0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

double Adsr(double t, double length, double attack, double decay, double sustain, double release) {
    if (t < 0.0) {
        return 0.0;
    }
    auto held = [&](double at) {
        if (at < attack) {
            return at / attack;
        }
        return sustain + (1.0 - sustain) * std::exp(-(at - attack) / decay);
    };
    if (t < length) {
        return held(t);
    }
    // Release starts from the level actually reached, so short notes do not jump. For length 0.16,
    // attack 0.01, decay 0.2 and sustain 0.6, that is about 0.79.
    return held(length) * std::max(0.0, 1.0 - (t - length) / release);
}

double Saw(double phase, double hz) {
    // Drops harmonics too high for the sample rate: 1046.5 Hz gets 9, while 523 Hz reaches the cap
    // of 12.
    const int harmonics = std::clamp(static_cast<int>(SAMPLE_RATE * 0.45 / hz), 1, 12);
    double sum = 0.0;
    for (int k = 1; k <= harmonics; ++k) {
        sum += std::sin(TAU * k * phase) / k;
    }
    return sum * 0.6;
}

double Triangle(double phase) {
    // Floor wraps negative phases correctly too; phase 0 gives -1 and 0.5 gives 1.
    const double p = phase - std::floor(phase);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

void Normalize(Samples& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // A silent buffer is left alone, avoiding division by zero.
    if (loudest > 0.0f) {
        for (float& s : samples) {
            s *= peak / loudest;
        }
    }
}

void FadeEnds(Samples& samples, double seconds) {
    // Capped at half the buffer so the two fades never overlap.
    const size_t n = std::min(SamplesFor(seconds), samples.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

void SoftClip(Samples& samples, float drive) {
    for (float& s : samples) {
        // Dividing by tanh(drive) keeps 1 at 1 while lifting quieter samples: at drive 1.8, 0.5
        // becomes about 0.76.
        s = std::tanh(s * drive) / std::tanh(drive);
    }
}

}  // namespace orbrace::tools
