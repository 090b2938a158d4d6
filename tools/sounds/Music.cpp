/*
 * Composes two looping pieces of music. Instrument functions return voices, which map the time
 * since a note began to a sample value, and LoopTrack mixes each voice into one buffer from a
 * given beat. MenuMusic and RaceMusic lay down chords, bass and drums bar by bar, add the melody,
 * then take the buffer out and finish it with echo, clipping and levelling. Sound that runs past
 * the end is carried round to the start, so a piece can repeat without a gap.
 */
#include "sounds/Music.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace orbrace::tools {

namespace {

struct Note {
    double beat;    // start, in beats from the start of the phrase
    double length;  // beats
    int midi;
};

// A loop of whole bars; notes are written modulo its length.
class LoopTrack {
public:
    // Four beats to the bar. A beat is cut to a whole number of samples, and both the loop length
    // and the note positions come from that number, so the last bar ends exactly where the loop
    // does. samplesPerBeat_ must stay declared before samples_, whose size uses it.
    LoopTrack(int bpm, int bars)
        : samplesPerBeat_(SAMPLE_RATE * 60 / bpm),
          samples_(static_cast<size_t>(samplesPerBeat_) * 4 * bars) {}

    double BeatSeconds() const { return static_cast<double>(samplesPerBeat_) / SAMPLE_RATE; }
    size_t BeatSample(double beat) const { return static_cast<size_t>(beat * samplesPerBeat_); }
    size_t Size() const { return samples_.size(); }

    // voice(t) for t in seconds since the note began, for `seconds` seconds.
    void Add(double beat, double seconds, const std::function<double(double)>& voice, double gain) {
        // `beat` must not be negative, as it becomes an unsigned index. It may be fractional: 2.5
        // starts halfway through the third beat.
        const size_t start = BeatSample(beat);
        const size_t n = SamplesFor(seconds);
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / SAMPLE_RATE;
            // Adds to what is there, so voices mix. The index wraps: a 2.6 s pad begun at 30 s in
            // a 32 s loop puts its last 0.6 s at the start. The voice is called once per sample in
            // time order, which the noise drums rely on for their filter state.
            samples_[(start + i) % samples_.size()] += static_cast<float>(voice(t) * gain);
        }
    }

    // A feedback echo that also wraps around the loop.
    static void Echo(Samples& s, size_t delay, float feedback) {
        // The first pass reads dry samples where the delay reaches back over the start; the second
        // finds the echoes of the loop's end there instead. With feedback 0.3, repeats come at
        // 0.3, 0.09 and 0.027 of the sound. `delay` must not exceed the loop's length, or the
        // unsigned index underflows.
        Samples out = s;
        for (size_t pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < s.size(); ++i) {
                out[i] = s[i] + feedback * out[(i + s.size() - delay) % s.size()];
            }
        }
        s = std::move(out);
    }

    Samples& Buffer() { return samples_; }

private:
    int samplesPerBeat_;
    Samples samples_;
};

// --- instruments: each a function of time since the note began -----------------------

std::function<double(double)> Lead(int midi, double seconds) {
    const double hz = MidiToHz(midi);
    return [hz, seconds](double t) {
        // The 5 Hz wobble grows to full size over the first quarter second, so a note starts
        // steady. At t = 0.05 the sine is 1 and the ramp 0.2, giving a factor of 1.001.
        const double vibrato = 1.0 + 0.005 * std::sin(TAU * 5.0 * t) * std::min(t / 0.25, 1.0);
        const double tone = Saw(hz * vibrato * t, hz) * 0.6 + Triangle(hz * t) * 0.4;
        return tone * Adsr(t, seconds, 0.01, 0.15, 0.6, 0.12);
    };
}

std::function<double(double)> Pluck(int midi) {
    const double hz = MidiToHz(midi);
    return [hz](double t) {
        const double index = 1.5 * std::exp(-t / 0.08);
        return std::sin(TAU * hz * t + index * std::sin(TAU * 2 * hz * t)) *
               AttackDecay(t, 0.002, 0.18);
    };
}

// The saws lie 0.6% apart, so a 220 Hz note beats about 1.3 times a second.
std::function<double(double)> Pad(int midi, double seconds) {
    const double hz = MidiToHz(midi);
    return [hz, seconds](double t) {
        // Two slightly detuned saws beat slowly against each other.
        const double tone = Saw(hz * 1.003 * t, hz) + Saw(hz * 0.997 * t, hz);
        return tone * 0.5 * Adsr(t, seconds, 0.4, 1.0, 0.8, 0.6);
    };
}

std::function<double(double)> Bass(int midi, double seconds) {
    const double hz = MidiToHz(midi);
    return [hz, seconds](double t) {
        // The overtone an octave up dies away quickly and only sharpens the start of the note.
        const double tone = Triangle(hz * t) * 0.7 + std::sin(TAU * hz * t) * 0.5 +
                            std::sin(TAU * 2 * hz * t) * 0.15 * std::exp(-t / 0.1);
        return tone * Adsr(t, seconds, 0.005, 0.12, 0.7, 0.05);
    };
}

// The slope of the phase is the pitch: 45 + 110 * exp(-t / 0.035), so about 85 Hz after 35 ms. It
// keeps no state, so the function itself serves as the voice for every hit.
double Kick(double t) {
    // A sine falling from 155 Hz to 45 Hz; its phase integrated in closed form.
    const double phase = 45 * t + 110 * 0.035 * (1 - std::exp(-t / 0.035));
    return std::sin(TAU * phase) * AttackDecay(t, 0.001, 0.16);
}

// Noise drums need their own generator and filter state per hit.
std::function<double(double)> Snare(uint64_t seed) {
    // std::function needs a copyable callable, so generator and filter are held by shared
    // pointers; copies of one voice continue the same state. Make a new voice for each hit.
    auto rng = std::make_shared<Rng>(seed);
    auto band = std::make_shared<Biquad>(Biquad::Kind::BandPass, 1800, 0.8);
    return [rng, band](double t) {
        const double noise = band->Process(rng->Noise()) * AttackDecay(t, 0.001, 0.07) * 2.0;
        const double body = std::sin(TAU * 190 * t) * AttackDecay(t, 0.001, 0.05);
        return noise + body * 0.6;
    };
}

std::function<double(double)> Hat(uint64_t seed, double decay) {
    auto rng = std::make_shared<Rng>(seed);
    auto high = std::make_shared<Biquad>(Biquad::Kind::HighPass, 7000, 0.7);
    return [rng, high, decay](double t) {
        return high->Process(rng->Noise()) * AttackDecay(t, 0.0005, decay);
    };
}

using Chord = std::array<int, 4>;

void AddMelody(LoopTrack& track, double firstBeat, const std::vector<Note>& notes, double gain) {
    for (const Note& n : notes) {
        const double seconds = n.length * track.BeatSeconds();
        // The voice follows the written length, while the extra 0.15 s leaves room for its release
        // instead of cutting it off.
        track.Add(firstBeat + n.beat, seconds + 0.15, Lead(n.midi, seconds), gain);
    }
}

}  // namespace

Samples MenuMusic() {
    // 120 bpm, 16 bars (32 s): Fmaj7 - G - Em - Am, soft drums, plucked arpeggio, pad.
    constexpr int BARS = 16;
    LoopTrack track(120, BARS);
    const Chord chords[4] = {
        {53, 57, 60, 64}, {55, 59, 62, 67}, {52, 55, 59, 64}, {57, 60, 64, 67}};
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& chord = chords[bar % 4];
        const double b = bar * 4.0;
        const double barSeconds = 4 * track.BeatSeconds();
        for (int note : chord) {
            // Each pad runs 0.6 s into the next bar, so the chords overlap.
            track.Add(b, barSeconds + 0.6, Pad(note, barSeconds), 0.045);
        }
        // The root an octave down, twice a bar: the first note lasts to beat 1.8, the second from
        // 2.5 to 3.7, so they overlap neither each other nor the next bar.
        track.Add(b, barSeconds, Bass(chord[0] - 12, 1.8 * track.BeatSeconds()), 0.3);
        track.Add(b + 2.5, barSeconds, Bass(chord[0] - 12, 1.2 * track.BeatSeconds()), 0.22);
        // Eighth-note arpeggio up and down the chord.
        const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        // For the first chord this plays 65, 69, 72, 76, 72, 69, 72, 76, an octave above the pad.
        for (int e = 0; e < 8; ++e) {
            track.Add(b + e * 0.5, 0.8, Pluck(chord[static_cast<size_t>(order[e])] + 12), 0.11);
        }
        for (int beat = 0; beat < 4; ++beat) {
            if (beat % 2 == 0) {
                track.Add(b + beat, 0.5, Kick, 0.35);
            }
            track.Add(b + beat + 0.5, 0.1, Hat(static_cast<uint64_t>(bar * 8 + beat), 0.02), 0.05);
        }
    }
    const std::vector<Note> phraseA = {{0, 2, 72}, {2, 1, 76},  {3, 1, 74},  {4, 3, 74}, {7, 1, 71},
                                       {8, 2, 71}, {10, 1, 67}, {11, 1, 69}, {12, 4, 69}};
    const std::vector<Note> phraseB = {{0, 1, 69},  {1, 1, 72},  {2, 2, 77}, {4, 1, 76},
                                       {5, 1, 74},  {6, 2, 79},  {8, 2, 76}, {10, 1, 74},
                                       {11, 1, 71}, {12, 2, 72}, {14, 2, 69}};
    AddMelody(track, 0, phraseA, 0.16);
    AddMelody(track, 16, phraseB, 0.16);
    // Bars 9 to 12 leave the arpeggio alone; the last four bars answer with the second phrase.
    AddMelody(track, 48, phraseB, 0.13);
    // Takes the samples without copying. Nothing may be added to the track afterwards, since it no
    // longer has a length to wrap at.
    Samples music = std::move(track.Buffer());
    // At 120 bpm this is three quarters of a beat, so the first repeat of a note on the beat falls
    // between the eighth notes.
    LoopTrack::Echo(music, SamplesFor(0.375), 0.3f);
    SoftClip(music, 1.2f);
    // Comes last because echo and clipping both change the peaks.
    Normalize(music, 0.8f);
    return music;
}

Samples RaceMusic() {
    // 140 bpm, 16 bars (about 27.4 s): Am - F - C - G, four-on-the-floor, driving bass.
    constexpr int BARS = 16;
    LoopTrack track(140, BARS);
    const Chord chords[4] = {
        {57, 60, 64, 69}, {53, 57, 60, 65}, {48, 52, 55, 60}, {55, 59, 62, 67}};
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& chord = chords[bar % 4];
        const double b = bar * 4.0;
        const double barSeconds = 4 * track.BeatSeconds();
        // Starts at 1 to leave the chord's lowest note to the bass.
        for (size_t k = 1; k < 4; ++k) {
            track.Add(b, barSeconds + 0.6, Pad(chord[k], barSeconds), 0.03);
        }
        // Eighth-note bass with an octave jump on the off-beats.
        for (int e = 0; e < 8; ++e) {
            // Over the first chord this alternates 45 on the beat and 57 off it. Notes last 0.4 of
            // a beat on a half-beat grid, which keeps them apart.
            const int note = chord[0] - 12 + ((e % 2 == 1) ? 12 : 0);
            track.Add(b + e * 0.5, 0.3, Bass(note, 0.4 * track.BeatSeconds()), 0.28);
        }
        for (int beat = 0; beat < 4; ++beat) {
            track.Add(b + beat, 0.5, Kick, 0.5);
            if (beat % 2 == 1) {
                // Seeds start at 1000, clear of the hats' range of 0 to 247, so no two noise hits
                // in this piece share a seed.
                track.Add(b + beat, 0.3, Snare(static_cast<uint64_t>(1000 + bar * 4 + beat)), 0.3);
            }
            for (int h = 0; h < 2; ++h) {
                // The off-beat hat rings longer and is louder than the one on the beat.
                const double decay = h == 1 ? 0.05 : 0.015;
                track.Add(b + beat + h * 0.5, 0.2,
                          Hat(static_cast<uint64_t>(bar * 16 + beat * 2 + h), decay),
                          h == 1 ? 0.09 : 0.05);
            }
        }
        // Every second bar adds the chord two octaves up, climbing through its four notes twice.
        if (bar % 2 == 1) {
            for (int e = 0; e < 8; ++e) {
                track.Add(b + e * 0.5, 0.5, Pluck(chord[static_cast<size_t>(e % 4)] + 24), 0.05);
            }
        }
    }
    const std::vector<Note> phraseA = {
        {0, 1, 69},     {1, 0.5, 72},    {1.5, 0.5, 71}, {2, 1, 69},  {3, 1, 64},   {4, 1.5, 65},
        {5.5, 0.5, 69}, {6, 1, 72},      {7, 1, 69},     {8, 1, 67},  {9, 0.5, 72}, {9.5, 0.5, 74},
        {10, 1.5, 76},  {11.5, 0.5, 74}, {12, 1, 74},    {13, 1, 71}, {14, 2, 67}};
    const std::vector<Note> phraseB = {
        {0, 0.5, 76}, {0.5, 0.5, 74}, {1, 1, 72},  {2, 0.5, 74},  {2.5, 0.5, 72},  {3, 1, 69},
        {4, 1, 72},   {5, 1, 69},     {6, 1, 65},  {7, 1, 69},    {8, 0.5, 67},    {8.5, 0.5, 69},
        {9, 1, 72},   {10, 1, 76},    {11, 1, 79}, {12, 1.5, 74}, {13.5, 0.5, 71}, {14, 2, 69}};
    // Each phrase fills 16 beats, one round of the four chords, so four phrases cover the 64 beats
    // of the loop.
    AddMelody(track, 0, phraseA, 0.13);
    AddMelody(track, 16, phraseB, 0.13);
    AddMelody(track, 32, phraseA, 0.13);
    AddMelody(track, 48, phraseB, 0.13);
    Samples music = std::move(track.Buffer());
    LoopTrack::Echo(music, SamplesFor(60.0 / 140 * 0.75), 0.22f);
    SoftClip(music, 1.3f);
    Normalize(music, 0.8f);
    return music;
}

}  // namespace orbrace::tools
