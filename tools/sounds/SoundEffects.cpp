/*
 * Renders short mono sound effects sample by sample, from oscillators and filtered noise shaped by
 * envelopes. Each effect sizes its buffer, runs a loop over time in seconds, then hands the buffer
 * to a shared finishing step that fades the ends and sets the peak level. Filters, phase
 * accumulators and noise generators carry state from one sample to the next, so the loops must run
 * in order without skipping. Noise comes from fixed seeds, so adding or removing a random draw
 * changes everything drawn after it.
 */
#include "sounds/SoundEffects.h"

#include <algorithm>

namespace orbrace::tools {

namespace {

double Seconds(size_t i) {
    return static_cast<double>(i) / SAMPLE_RATE;
}

// A sine whose frequency glides exponentially from `fromHz` to `toHz` over `glide` seconds.
class Glide {
public:
    Glide(double fromHz, double toHz, double glide) : from_(fromHz), to_(toHz), glide_(glide) {}
    // Call once per sample, in order: the phase advances by the current frequency, so a pitch
    // change bends the wave without a jump. With 90 to 32 Hz over 0.5 s, t = 0.25 gives k = 0.5
    // and about 53.7 Hz. Past the glide time k stays at 1 and the pitch holds.
    double Next(double t) {
        const double k = std::min(t / glide_, 1.0);
        phase_ += from_ * std::pow(to_ / from_, k) / SAMPLE_RATE;
        return std::sin(TAU * phase_);
    }

private:
    double from_, to_, glide_;
    // In cycles, not radians.
    double phase_ = 0.0;
};

// Fading comes first so that the peak is measured on what remains; the other order could leave the
// result quieter than `peak`.
Samples Finish(Samples s, float peak = 0.9f) {
    FadeEnds(s, 0.004);
    Normalize(s, peak);
    return s;
}

}  // namespace

Samples Explosion() {
    Samples s(SamplesFor(1.8));
    Rng rng(11);
    Biquad body(Biquad::Kind::LowPass, 3000, 0.8);
    Biquad crackleTone(Biquad::Kind::BandPass, 1800, 2.0);
    Glide thump(90, 32, 0.5);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        // The cutoff falls from 3400 Hz towards 200 Hz, passing about 1377 Hz at 0.25 s, so the
        // blast darkens as it fades.
        body.Set(200 + 3200 * std::exp(-t / 0.25), 0.9);
        const double noise = body.Process(rng.Noise()) * AttackDecay(t, 0.006, 0.45);
        const double low = thump.Next(t) * AttackDecay(t, 0.004, 0.3) * 0.9;
        // Sparse debris crackles, thinning out as the blast dies.
        const double spark = rng.Next() < 0.004 * std::exp(-t / 0.6) ? rng.Noise() * 6.0 : 0.0;
        // Most inputs are zero; each spark is a single impulse that the filter stretches into a
        // short ringing crackle.
        const double crackle = crackleTone.Process(spark) * 0.5;
        s[i] = static_cast<float>(noise + low + crackle);
    }
    // Clipping before the final level is set thickens the sound, and the peak still ends at 0.9.
    SoftClip(s, 1.8f);
    return Finish(std::move(s));
}

Samples WaterSquirt() {
    Samples s(SamplesFor(1.0));
    Rng rng(23);
    Biquad jet(Biquad::Kind::BandPass, 800, 3.0);
    Biquad hiss(Biquad::Kind::HighPass, 4000, 0.7);
    double gurgle = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        // The jet rises fast, then sags as the pressure drops.
        const double centre = t < 0.15 ? 700 + t / 0.15 * 2800 : 3500 - (t - 0.15) * 2000;
        // The centre climbs from 700 to 3500 Hz in 0.15 s, then drops to about 1800 Hz by the end.
        // The two branches meet at 3500, so there is no jump.
        jet.Set(centre, 3.0);
        gurgle += (rng.Noise() - gurgle) * 0.004;  // slow random wobble
        const double wobble = 0.75 + 0.5 * gurgle + 0.25 * std::sin(TAU * 23 * t);
        // Release ends at 0.65 + 0.3 = 0.95 s, just inside the one-second buffer.
        const double env = Adsr(t, 0.65, 0.03, 0.2, 0.7, 0.3);
        s[i] = static_cast<float>(
            (jet.Process(rng.Noise()) * 2.5 + hiss.Process(rng.Noise()) * 0.2) * env * wobble);
    }
    return Finish(std::move(s));
}

Samples Cyclone() {
    Samples s(SamplesFor(2.8));
    Rng rng(37);
    Biquad low(Biquad::Kind::BandPass, 400, 4.0);
    Biquad high(Biquad::Kind::BandPass, 1200, 6.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        // Two wind layers whose pitch circles at different speeds: a turning vortex.
        low.Set(420 + 260 * std::sin(TAU * 0.8 * t) + 120 * std::sin(TAU * 2.3 * t), 4.0);
        // Swings between 600 and 2000 Hz; the 1.0 offset keeps it from starting in step with the
        // low layer.
        high.Set(1300 + 700 * std::sin(TAU * 1.6 * t + 1.0), 6.0);
        // Half a sine period: silent at both ends, loudest at 1.4 s. The 2.8 must match the buffer
        // length.
        const double swell = std::sin(std::numbers::pi * std::min(t / 2.8, 1.0));
        const double gust = 0.7 + 0.3 * std::sin(TAU * 3.1 * t);
        s[i] = static_cast<float>(
            (low.Process(rng.Noise()) * 1.4 + high.Process(rng.Noise()) * 0.8) * swell * gust);
    }
    return Finish(std::move(s));
}

Samples Earthquake() {
    Samples s(SamplesFor(2.8));
    Rng rng(41);
    Biquad rumble(Biquad::Kind::LowPass, 110, 1.2);
    Biquad grit(Biquad::Kind::BandPass, 300, 1.5);
    double brown = 0.0;
    double shake = 0.0;
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        // A random walk gives deep noise; the clamp bounds it and the 0.999 factor pulls it back
        // towards zero.
        brown = std::clamp(brown + rng.Noise() * 0.05, -1.0, 1.0) * 0.999;
        // Heavily smoothed noise that bends both the hum's pitch and the tremor's timing, so the
        // two drift together.
        shake += (rng.Noise() - shake) * 0.0015;
        phase += (34 + 6 * shake) / SAMPLE_RATE;
        const double env = Adsr(t, 2.2, 0.25, 0.8, 0.8, 0.6);
        // Taking the absolute value doubles 5.5 Hz to about 11 pulses a second, between 0.6 and
        // 1.0.
        const double tremor = 0.6 + 0.4 * std::abs(std::sin(TAU * 5.5 * t + shake * 3));
        const double body = rumble.Process(brown) * 1.5 + std::sin(TAU * phase) * 0.4;
        s[i] = static_cast<float>((body + grit.Process(rng.Noise()) * 0.15) * env * tremor);
    }
    SoftClip(s, 1.1f);
    return Finish(std::move(s));
}

Samples CardDeal() {
    Samples s(SamplesFor(0.14));
    Rng rng(53);
    Biquad flick(Biquad::Kind::HighPass, 2500, 0.8);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        // The tone dies with a 4 ms time constant against 30 ms for the noise, so it only marks
        // the start.
        const double snap = std::sin(TAU * 2200 * t) * AttackDecay(t, 0.0005, 0.004);
        s[i] = static_cast<float>(flick.Process(rng.Noise()) * AttackDecay(t, 0.002, 0.03) +
                                  snap * 0.5);
    }
    return Finish(std::move(s), 0.7f);
}

Samples CardPlay() {
    Samples s(SamplesFor(0.4));
    Rng rng(59);
    Biquad swish(Biquad::Kind::BandPass, 1000, 2.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        swish.Set(1000 + t * 6000, 2.0);
        const double air = swish.Process(rng.Noise()) * AttackDecay(t, 0.05, 0.08) * 1.5;
        // The pluck waits 60 ms, since the envelope returns zero for negative time. Its tones, 660
        // and 990 Hz, are a fifth apart.
        const double pluck = (Triangle(660 * t) * 0.6 + std::sin(TAU * 990 * t) * 0.4) *
                             AttackDecay(t - 0.06, 0.003, 0.09);
        s[i] = static_cast<float>(air + pluck * 0.6);
    }
    return Finish(std::move(s), 0.8f);
}

Samples ButtonClick() {
    Samples s(SamplesFor(0.07));
    Rng rng(61);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        const double tone = std::sin(TAU * 1700 * t) * AttackDecay(t, 0.0008, 0.012);
        // Noise fades much faster than the tone, leaving just a tick on the front edge.
        const double tick = rng.Noise() * AttackDecay(t, 0.0003, 0.002);
        s[i] = static_cast<float>(tone + tick * 0.4);
    }
    return Finish(std::move(s), 0.6f);
}

Samples Teleport() {
    Samples s(SamplesFor(0.9));
    double phase = 0.0;
    double shimmer = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        // Rises three octaves, from 250 to 2000 Hz, in 0.7 s and then holds, with a 3% wobble
        // throughout.
        const double hz =
            250 * std::pow(8.0, std::min(t / 0.7, 1.0)) * (1 + 0.03 * std::sin(TAU * 14 * t));
        phase += hz / SAMPLE_RATE;
        // The modulator stays at 1.5 times the carrier, so the timbre keeps its character while
        // the pitch sweeps.
        shimmer += hz * 1.5 / SAMPLE_RATE;
        // Frequency modulation gives the sweep a glassy, synthetic edge.
        const double fm = std::sin(TAU * phase + 2.0 * std::sin(TAU * shimmer));
        const double env = Adsr(t, 0.6, 0.04, 0.3, 0.7, 0.3);
        s[i] = static_cast<float>(fm * env);
    }
    return Finish(std::move(s), 0.75f);
}

Samples Victory() {
    // C major fanfare: four rising notes, then the held chord.
    struct Note {
        double start, length, midi;
    };
    const Note notes[] = {{0.0, 0.16, 72}, {0.18, 0.16, 76}, {0.36, 0.16, 79}, {0.54, 0.5, 84},
                          {1.08, 1.2, 72}, {1.08, 1.2, 76},  {1.08, 1.2, 79},  {1.08, 1.2, 84}};
    Samples s(SamplesFor(2.8));
    for (const Note& n : notes) {
        const double hz = MidiToHz(n.midi);
        // Notes are added into the shared buffer from their own start, so release tails overlap:
        // the first rings until 0.51 s, past the second's start at 0.18 s.
        for (size_t i = SamplesFor(n.start); i < s.size(); ++i) {
            const double t = Seconds(i) - n.start;
            const double env = Adsr(t, n.length, 0.01, 0.2, 0.6, 0.35);
            // Nothing sounds after the release, so the rest is skipped. This 0.35 must match the
            // release passed to the envelope.
            if (t > n.length + 0.35) {
                break;
            }
            // Vibrato eases in over 0.3 s and bends only the saw; the triangle stays steady
            // beneath it.
            const double vibrato = 1.0 + 0.004 * std::sin(TAU * 5.5 * t) * std::min(t / 0.3, 1.0);
            const double tone = Saw(hz * vibrato * t, hz) * 0.5 + Triangle(hz * t) * 0.5;
            s[i] += static_cast<float>(tone * env * 0.3);
        }
    }
    return Finish(std::move(s), 0.85f);
}

Samples ShootingStar() {
    Samples s(SamplesFor(1.6));
    Rng rng(71);
    Biquad trail(Biquad::Kind::BandPass, 6000, 3.0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        trail.Set(7000 * std::pow(0.12, t / 1.6), 3.0);
        // The buffer must not outlast 1.6 s: the sine would turn negative, and raising that to 1.5
        // gives NaN.
        const double swell = std::pow(std::sin(std::numbers::pi * t / 1.6), 1.5);
        const double whoosh = trail.Process(rng.Noise()) * 2.0 * swell;
        // Glittering pings along the trail.
        double sparkle = 0.0;
        // Pings start every 0.17 s from 0.1 to 0.95 s, rising from 2600 to 4600 Hz. Each is timed
        // from its own start, so it begins at zero phase.
        for (int k = 0; k < 6; ++k) {
            const double at = 0.1 + k * 0.17;
            sparkle +=
                std::sin(TAU * (2600 + 400 * k) * (t - at)) * AttackDecay(t - at, 0.002, 0.05);
        }
        s[i] = static_cast<float>(whoosh + sparkle * 0.15);
    }
    return Finish(std::move(s), 0.8f);
}

Samples CountdownBeep() {
    Samples s(SamplesFor(0.25));
    Biquad soften(Biquad::Kind::LowPass, 3000, 0.7);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Seconds(i);
        // The raw square has hard edges, which the low-pass filter rounds off.
        const double square = std::sin(TAU * 880 * t) > 0 ? 1.0 : -1.0;
        const double env = Adsr(t, 0.16, 0.005, 0.1, 0.8, 0.08);
        s[i] = static_cast<float>(soften.Process(square) * env);
    }
    return Finish(std::move(s), 0.6f);
}

}  // namespace orbrace::tools
