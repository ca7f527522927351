/*
 * Renders single notes sample by sample. The struck and plucked voices only choose a table of
 * partials and hand it to Additive, while the held voices run their own oscillators under
 * AttackRelease. Pitched voices add up phase per sample instead of computing sin(2 pi f t), so
 * vibrato and pitch drops bend the tone without jumps. No state survives a call except in the
 * caller's Rng, so the order of Drum and Noise calls affects what they produce.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Buffer Additive(double hz, const std::vector<Partial>& partials, double seconds, double attack, double vibratoHz,
                double vibratoCents) {
    Buffer out(Samples(seconds), 0.f);
    for (const Partial& p : partials) {
        double f = hz * p.ratio;
        // Tested on the unmodulated frequency, before vibrato. At 22050 Hz the limit is 9922.5 Hz:
        // a 2000 Hz bell loses its 5.40 partial (10800 Hz) but keeps 2.76 (5520 Hz).
        if (f >= kRate * 0.45) continue;
        double phase = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // 1200 cents make an octave, so the swing becomes a frequency factor of 2^(cents /
            // 1200).
            double vib = vibratoHz > 0 ? std::pow(2.0, vibratoCents / 1200 * std::sin(2 * kPi * vibratoHz * t)) : 1;
            phase += 2 * kPi * f * vib / kRate;
            // The attack is a linear ramp to full level; testing attack > 0 avoids 0 / 0 at the
            // first sample.
            float env = Decay(t, p.tau) * (attack > 0 ? static_cast<float>(std::min(1.0, t / attack)) : 1.f);
            out[i] += p.amp * env * static_cast<float>(std::sin(phase));
        }
    }
    // Notes are cut to length; ease the cut so it does not click.
    FadeOut(out, seconds * 0.3);
    return out;
}

Buffer Pluck(double hz, double seconds, float brightness) {
    std::vector<Partial> ps;
    // Harmonics are stretched a little sharp, as on a stiff string: n = 10 lands at ratio 10.6.
    // Higher ones also die sooner, from 1.6 s at n = 1 to 0.25 s at n = 10. Brightness flattens
    // the amplitude slope: n = 2 has 0.33 at brightness 0 and 0.66 at 1.
    for (int n = 1; n <= 10; ++n)
        ps.push_back({static_cast<double>(n) * (1 + 0.0006 * n * n), static_cast<float>(std::pow(n, -1.6 + brightness)),
                      1.6 / (1 + 0.6 * (n - 1))});
    return Additive(hz, ps, seconds, 0.003);
}

Buffer Bell(double hz, double seconds) {
    // The upper partials fade first, so the clang of the strike settles into the fundamental.
    return Additive(hz,
                    {{1.0, 1.0f, 2.2}, {2.0, 0.35f, 1.4}, {2.76, 0.45f, 1.0}, {5.40, 0.22f, 0.6},
                     {8.93, 0.12f, 0.35}, {13.34, 0.05f, 0.2}},
                    seconds, 0.002);
}

Buffer SoftKey(double hz, double seconds) {
    return Additive(hz, {{1, 1.0f, 1.2}, {2, 0.35f, 0.6}, {3, 0.12f, 0.35}, {4, 0.05f, 0.2}}, seconds, 0.008);
}

Buffer Marimba(double hz, double seconds) {
    return Additive(hz, {{1, 1.0f, 0.45}, {3.93, 0.25f, 0.08}, {9.2, 0.06f, 0.03}}, seconds, 0.002);
}

Buffer Pad(const std::vector<double>& notesMidi, double hold, double attack, double release, float brightness) {
    double seconds = hold + release * 4;
    Buffer out(Samples(seconds), 0.f);
    // In cents. The uneven offsets make the layers beat at different rates: at 440 Hz about 1.5
    // and 1.3 times a second against the middle one.
    const double detune[] = {-6, 0, 5};
    for (double note : notesMidi) {
        for (double cents : detune) {
            double f = MidiToHz(note + cents / 100);
            double phase = 0;
            for (size_t i = 0; i < out.size(); ++i) {
                double t = static_cast<double>(i) / kRate;
                phase += 2 * kPi * f / kRate;
                // Odd harmonics, softly: a rounded triangle.
                double s = std::sin(phase) + brightness * (std::sin(3 * phase) / 9 + std::sin(5 * phase) / 25);
                // 0.33 evens out the three detuned layers, not the chord: more notes still give a
                // louder buffer.
                out[i] += 0.33f * AttackRelease(t, attack, hold, release) * static_cast<float>(s);
            }
        }
    }
    OnePole lp;
    lp.LowPass(1200 + 2400 * brightness);
    Filter(out, lp, false);
    FadeOut(out, release);
    return out;
}

Buffer Bass(double hz, double hold) {
    double seconds = hold + 1.2;
    Buffer out(Samples(seconds), 0.f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += 2 * kPi * hz / kRate;
        double s = std::sin(phase) + 0.25 * std::sin(2 * phase);
        out[i] = AttackRelease(t, 0.04, hold, 0.3) * static_cast<float>(s);
    }
    FadeOut(out, 0.3);
    return out;
}

Buffer Horn(double hz, double hold) {
    double seconds = hold + 1.5;
    Buffer out(Samples(seconds), 0.f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The vibrato swings up to 8 cents at 5 Hz and grows in over the first 0.4 s, so the onset
        // is steady.
        double vib = std::pow(2.0, 8.0 / 1200 * std::sin(2 * kPi * 5.0 * t) * std::min(1.0, t / 0.4));
        phase += 2 * kPi * hz * vib / kRate;
        // Brightness grows with the swell, as in a blown note.
        float env = AttackRelease(t, 0.12, hold, 0.25);
        double s = 0;
        for (int n = 1; n <= 8; ++n) {
            // Harmonics rise with n, so the first one too high ends the loop: at 1500 Hz, 7 and 8
            // are dropped.
            if (hz * n >= kRate * 0.45) break;
            s += std::sin(n * phase) * std::pow(n, -1.2) * (n == 1 ? 1 : 0.4 + 0.6 * env);
        }
        out[i] = env * static_cast<float>(s);
    }
    OnePole lp;
    lp.LowPass(2000);
    Filter(out, lp, false);
    return out;
}

Buffer Drum(double hz, double seconds, Rng& rng) {
    Buffer out(Samples(seconds), 0.f);
    double phase = 0;
    OnePole noiseLp;
    noiseLp.LowPass(1800);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The skin's pitch falls quickly after the hit.
        double f = hz * (1 + 0.8 * std::exp(-t / 0.03));
        phase += 2 * kPi * f / kRate;
        // Phase must stay unwrapped: taking 2 pi off it would shift the 1.5 overtone by half a
        // cycle and click.
        float body = Decay(t, 0.32) * static_cast<float>(std::sin(phase) + 0.3 * std::sin(1.5 * phase) * Decay(t, 0.08));
        float hit = 0.5f * Decay(t, 0.02) * noiseLp.Process(rng.Bipolar());
        out[i] = body + hit;
    }
    return out;
}

Buffer Noise(double seconds, Rng& rng) {
    Buffer out(Samples(seconds));
    // One draw per sample at full level, with no envelope; shaping is left to the caller.
    for (float& x : out) x = rng.Bipolar();
    return out;
}

}  // namespace soundgen
