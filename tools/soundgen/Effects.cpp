/*
 * Builds each clip by layering filtered noise, gliding sines and the voices from Voices.h at set
 * time offsets. Where a clip uses reverb it comes before the final fade, so the echoes are faded
 * along with the rest. PushLoop is the exception to that closing fade, since a loop must not dip
 * at its ends. Layers are summed without a limit, so samples may pass 1 until the level is set
 * afterwards. Noise comes from fixed seeds, and changing a seed or the order of draws changes the
 * sound.
 */
#include "Effects.h"

#include "Voices.h"

#include <cmath>

namespace soundgen {
namespace {

Biquad BandPassed(double hz, double q) {
    Biquad f;
    f.BandPass(hz, q);
    return f;
}

Biquad LowPassed(double hz, double q) {
    Biquad f;
    f.LowPass(hz, q);
    return f;
}

// `seconds` of noise through `f` (a fresh copy each call), rising linearly
// over `attack` and decaying with time constant `tau`: knocks, taps, steps.
Buffer Burst(double seconds, Biquad f, uint32_t seed, double attack, double tau) {
    Rng rng(seed);
    Buffer b = Noise(seconds, rng);
    Filter(b, f, false);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The test on `attack` avoids a division by zero and means no rise at all. With attack
        // 0.001 and tau 0.018, the factor at 0.5 ms is 0.5 times 0.97, about 0.49.
        b[i] *= Decay(t, tau) * static_cast<float>(attack > 0 ? std::min(1.0, t / attack) : 1.0);
    }
    return b;
}

// A sine gliding from f0 to f1 over its length with a bubble-like envelope.
Buffer Glide(double f0, double f1, double seconds, double tau) {
    Buffer b(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate, k = t / seconds;
        // The phase is summed step by step because the frequency changes. Computing sin(2 pi f(t)
        // t) instead would bend the pitch twice as far: a glide from 520 to 140 Hz would end at
        // 520 - 2 * 380 = -240 Hz.
        phase += 2 * kPi * (f0 + (f1 - f0) * k) / kRate;
        // The 4 ms rise starts the tone from silence, so it does not click.
        b[i] = static_cast<float>(std::sin(phase)) * Decay(t, tau) * static_cast<float>(std::min(1.0, t / 0.004));
    }
    return b;
}

}  // namespace

Buffer PushLoop() {
    // Makes 1.8 s of sound, of which FoldTail uses up the last 0.2 s, leaving a loop of exactly
    // 1.6 s.
    const double length = 1.6, fold = 0.2;
    Rng rng(11);
    Buffer b = Noise(length + fold, rng);
    Biquad bp;
    bp.BandPass(320, 1.2);
    Filter(b, bp, false);
    // Continues the same random sequence, so this layer is independent of the first one although
    // both share a seed.
    Buffer grit = Noise(length + fold, rng);
    Biquad hp;
    hp.BandPass(1400, 2.0);
    Filter(grit, hp, false);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Slow unevenness of the scrape, periodic in the loop length.
        double wobble = 0.75 + 0.25 * std::sin(2 * kPi * t * 5 / length) * std::sin(2 * kPi * t * 2 / length);
        // The wobble stays between 0.5 and 1. The grit is scaled by its cube, so at 0.5 the scrape
        // is at half level and the grit at an eighth. Whole numbers of cycles (5 and 2) per loop
        // make the wobble match where FoldTail joins the ends.
        b[i] = static_cast<float>(wobble) * (b[i] + 0.25f * grit[i] * static_cast<float>(wobble * wobble));
    }
    FoldTail(b, fold);
    return b;
}

Buffer WoodenClunk() {
    Buffer out;
    Buffer knock = Burst(0.12, BandPassed(900, 3), 21, 0.001, 0.018);
    MixInto(out, knock, 0, 1.0f, false);
    MixInto(out, Additive(180, {{1, 1, 0.09}, {2.3, 0.4f, 0.05}, {3.9, 0.2f, 0.03}}, 0.5, 0.001), 0.0, 0.9f, false);
    // The handle lands a moment later.
    Buffer knock2 = Burst(0.1, BandPassed(900, 3), 22, 0.001, 0.015);
    MixInto(out, knock2, 0.11, 0.6f, false);
    MixInto(out, Additive(140, {{1, 1, 0.12}, {2.7, 0.3f, 0.05}}, 0.5, 0.001), 0.11, 0.8f, false);
    // Padding to 0.7 s has to come before Reverb, which does not lengthen the buffer; the echoes
    // ring out in the added silence.
    out.resize(Samples(0.7), 0.f);
    Reverb(out, 0.3f, 0.25f, false);
    FadeOut(out, 0.1);
    return out;
}

Buffer WallHum() {
    const double length = 1.8;
    Buffer out(Samples(length), 0.f);
    Rng rng(31);
    OnePole rumbleLp;
    rumbleLp.LowPass(180);
    double p1 = 0, p2 = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        p1 += 2 * kPi * 62 / kRate;
        // 124.6 Hz is 0.6 Hz above the exact octave of 62 Hz, so the two sines slowly drift
        // against each other, one full cycle in about 1.7 s.
        p2 += 2 * kPi * 124.6 / kRate;
        float env = AttackRelease(t, 0.35, 1.2, 0.18);
        // The gain makes up for the level that the 180 Hz low-pass takes out of the noise.
        float rumble = rumbleLp.Process(rng.Bipolar()) * 2.5f;
        out[i] = env * static_cast<float>(std::sin(p1) + 0.45 * std::sin(p2) + rumble);
    }
    // At 1.8 s the envelope is still at about 0.04, so the fade is needed to end on silence.
    FadeOut(out, 0.15);
    return out;
}

Buffer SlateHum() {
    Buffer out = Additive(110, {{1, 1, 0.5}, {2, 0.4f, 0.35}, {3, 0.15f, 0.2}}, 1.0, 0.05, 3.0, 6);
    Buffer tap = Burst(0.1, LowPassed(600, 0.8), 41, 0.001, 0.02);
    MixInto(out, tap, 0, 1.2f, false);
    FadeOut(out, 0.2);
    return out;
}

Buffer BrightChime() {
    Buffer out;
    const double notes[] = {84, 88, 91};  // C6 E6 G6, rising
    // The notes start at 0, 0.07 and 0.14 s and ring over one another; `out` starts empty and
    // grows as they are mixed in.
    for (int i = 0; i < 3; ++i) MixInto(out, Bell(MidiToHz(notes[i]), 1.6), i * 0.07, 0.6f, false);
    Reverb(out, 0.6f, 0.35f, false);
    // Sets the clip length whatever the notes came to, cutting or padding with silence, so the
    // fade always covers the last 0.3 s of 1.8 s.
    out.resize(Samples(1.8), 0.f);
    FadeOut(out, 0.3);
    return out;
}

// Seven hummed notes with a little vibrato: the tune from before the
// rooms, in D minor, falling home.
Buffer StoryHum() {
    Buffer out;
    const double notes[] = {62, 65, 69, 67, 65, 64, 62};
    const double lengths[] = {0.7, 0.5, 0.9, 0.5, 0.5, 0.6, 1.6};
    double at = 0.1;
    for (int i = 0; i < 7; ++i) {
        // Asks for 0.25 s more than the note's slot, while `at` moves on by the slot alone, so
        // neighbouring notes overlap and the hum stays connected.
        Buffer n = Additive(MidiToHz(notes[i]), {{1, 1.0f, 6}, {2, 0.22f, 4}, {3, 0.07f, 3}}, lengths[i] + 0.25, 0.09,
                            5.2, 14);
        FadeOut(n, 0.22);
        MixInto(out, n, at, 0.8f, false);
        at += lengths[i];
    }
    Reverb(out, 0.5f, 0.3f, false);
    // The slots add up to 5.3 s after the 0.1 s lead-in, so the clip is 6.2 s long.
    out.resize(Samples(at + 0.8), 0.f);
    FadeOut(out, 0.5);
    return out;
}

Buffer StoryWake() {
    Buffer out = Pad({57, 64, 69}, 1.6, 0.9, 1.2, 0.3f);
    // The bell enters 1.2 s into the swell, not with it.
    MixInto(out, Bell(MidiToHz(81), 2.2), 1.2, 0.35f, false);
    Reverb(out, 0.7f, 0.35f, false);
    out.resize(Samples(3.6), 0.f);
    FadeOut(out, 0.6);
    return out;
}

Buffer ButtonClick() {
    Buffer out;
    Buffer click = Burst(0.03, BandPassed(2500, 2), 51, 0.0005, 0.004);
    MixInto(out, click, 0, 1.0f, false);
    // The tone starts 5 ms after the click, so the sharp noise is heard first.
    MixInto(out, Additive(330, {{1, 1, 0.06}, {2, 0.3f, 0.03}}, 0.25, 0.002), 0.005, 0.5f, false);
    out.resize(Samples(0.3), 0.f);
    FadeOut(out, 0.05);
    return out;
}

Buffer SoulWave() {
    const double length = 1.6;
    Rng rng(61);
    Buffer air = Noise(length, rng);
    Buffer out(air.size(), 0.f);
    Biquad sweep;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Retuned every 64 samples, about 3 ms, to save computing the coefficients for each one.
        // The centre climbs from 400 to 2600 Hz and passes 1500 Hz at 0.8 s. Sample 0 is included,
        // so the filter is set before its first use.
        if (i % 64 == 0) sweep.BandPass(400 + 2200 * (t / length), 4);
        out[i] = 0.8f * AttackRelease(t, 0.6, 1.0, 0.2) * sweep.Process(air[i]);
    }
    const double shimmer[] = {76, 83, 88, 95};
    for (int i = 0; i < 4; ++i)
        MixInto(out, Additive(MidiToHz(shimmer[i]), {{1, 1, 0.5}, {2, 0.2f, 0.3}}, 0.9, 0.05, 6, 15), 0.25 + i * 0.15,
                0.12f, false);
    Reverb(out, 0.8f, 0.5f, false);
    FadeOut(out, 0.25);
    return out;
}

Buffer WaterSplash() {
    Buffer out;
    Buffer splash = Burst(0.35, BandPassed(2200, 0.9), 71, 0.004, 0.06);
    MixInto(out, splash, 0, 1.0f, false);
    // A few bubbles rising after the foot goes in.
    const double bubbles[][3] = {{0.03, 520, 900}, {0.07, 700, 1200}, {0.12, 430, 760}, {0.16, 880, 1400}};
    // Each row holds the start time, then the first and last frequency of a 50 ms glide.
    for (auto& b : bubbles) MixInto(out, Glide(b[1], b[2], 0.05, 0.015), b[0], 0.35f, false);
    out.resize(Samples(0.4), 0.f);
    FadeOut(out, 0.08);
    return out;
}

Buffer Footstep() {
    Buffer out;
    Buffer heel = Burst(0.12, BandPassed(700, 0.8), 81, 0.003, 0.025);
    MixInto(out, heel, 0, 1.0f, false);
    // Another seed keeps the second contact from being a copy of the first. It comes 45 ms later
    // at half the gain.
    Buffer toe = Burst(0.1, BandPassed(700, 0.8), 82, 0.003, 0.018);
    MixInto(out, toe, 0.045, 0.5f, false);
    out.resize(Samples(0.2), 0.f);
    FadeOut(out, 0.04);
    return out;
}

Buffer AreaAttack() {
    const double length = 1.2;
    Buffer out(Samples(length), 0.f);
    Rng rng(91);
    OnePole whooshLp;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The cutoff falls from 1100 Hz towards 200 Hz and is about 531 Hz after 0.3 s. OnePole
        // keeps its state when retuned, so the steps do not click.
        if (i % 64 == 0) whooshLp.LowPass(200 + 900 * std::exp(-t / 0.3));
        // The thump drops from 118 Hz towards 48 Hz and is near 74 Hz after 0.08 s. The phase is
        // summed for the same reason as in Glide.
        phase += 2 * kPi * (48 + 70 * std::exp(-t / 0.08)) / kRate;
        float thump = Decay(t, 0.35) * static_cast<float>(std::sin(phase));
        float whoosh = 2.0f * AttackRelease(t, 0.05, 0.15, 0.25) * whooshLp.Process(rng.Bipolar());
        out[i] = thump + whoosh;
    }
    Reverb(out, 0.5f, 0.3f, false);
    FadeOut(out, 0.2);
    return out;
}

Buffer WallHit() {
    Buffer out;
    MixInto(out, Additive(75, {{1, 1, 0.15}, {1.6, 0.4f, 0.08}, {2.9, 0.2f, 0.04}}, 0.7, 0.002), 0, 1.0f, false);
    Buffer thud = Burst(0.2, LowPassed(900, 0.7), 101, 0.001, 0.03);
    MixInto(out, thud, 0, 1.0f, false);
    // As in WoodenClunk, the length is set first to give the reverb room.
    out.resize(Samples(0.7), 0.f);
    Reverb(out, 0.4f, 0.2f, false);
    FadeOut(out, 0.15);
    return out;
}

Buffer Gulp() {
    Buffer out;
    // The throat: a resonant falling tone, then a wet bubble.
    Buffer gulp = Glide(520, 140, 0.28, 0.12);
    Biquad throat;
    throat.LowPass(900, 3);
    // The filter's resonance at 900 Hz colours the falling tone only; the two bubbles are mixed in
    // later and stay unfiltered.
    Filter(gulp, throat, false);
    MixInto(out, gulp, 0.0, 1.0f, false);
    MixInto(out, Glide(260, 620, 0.07, 0.03), 0.22, 0.4f, false);
    MixInto(out, Glide(340, 700, 0.05, 0.02), 0.3, 0.3f, false);
    out.resize(Samples(0.5), 0.f);
    FadeOut(out, 0.08);
    return out;
}

Buffer UiClick() {
    Buffer out = Additive(1320, {{1, 1, 0.025}, {2, 0.2f, 0.012}}, 0.09, 0.001);
    FadeOut(out, 0.02);
    return out;
}

Buffer UiConfirm() {
    Buffer out;
    MixInto(out, SoftKey(MidiToHz(79), 0.35), 0, 0.8f, false);
    // Seven semitones higher and 70 ms later, so the pair is heard as a rising step.
    MixInto(out, SoftKey(MidiToHz(86), 0.4), 0.07, 0.8f, false);
    out.resize(Samples(0.45), 0.f);
    FadeOut(out, 0.1);
    return out;
}

Buffer DrumNote(int variant) {
    // Each variant gets its own noise seed, 201 or 202. Here and in the three functions below, any
    // variant other than 1 counts as the second note.
    Rng rng(200 + variant);
    Buffer out = Drum(variant == 1 ? 82 : 128, 1.0, rng);
    Reverb(out, 0.5f, 0.25f, false);
    FadeOut(out, 0.2);
    return out;
}

Buffer HornNote(int variant) {
    Buffer out = Horn(MidiToHz(variant == 1 ? 55 : 60), 0.9);  // G3, C4
    Reverb(out, 0.6f, 0.3f, false);
    FadeOut(out, 0.3);
    return out;
}

Buffer TriangleNote(int variant) {
    Buffer out = Additive(MidiToHz(variant == 1 ? 93 : 96),  // A6, C7
                          {{1, 1, 1.6}, {2.41, 0.5f, 1.1}, {3.87, 0.35f, 0.8}, {5.2, 0.2f, 0.5}}, 2.2, 0.001);
    Reverb(out, 0.6f, 0.3f, false);
    FadeOut(out, 0.4);
    return out;
}

Buffer WaterHarpNote(int variant) {
    double note = variant == 1 ? 72 : 76;  // C5, E5
    Buffer out = Pluck(MidiToHz(note), 2.0, 0.3f);
    // The "water": a slow pitch-wavering echo of the string an octave up.
    MixInto(out, Additive(MidiToHz(note + 12), {{1, 1, 0.8}}, 1.6, 0.05, 4, 25), 0.04, 0.25f, false);
    Reverb(out, 0.75f, 0.45f, false);
    FadeOut(out, 0.4);
    return out;
}

}  // namespace soundgen
