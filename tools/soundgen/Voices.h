#pragma once
// Instrument voices: each returns one note as a buffer that starts at the
// note's onset and holds its whole ring-out.
#include "Dsp.h"

#include <vector>

namespace soundgen {

struct Partial {
    double ratio;  // of the fundamental
    float amp;
    double tau;    // decay time constant, seconds
};

// Sum of decaying sines; partials above the usable band are left out.
Buffer Additive(double hz, const std::vector<Partial>& partials, double seconds, double attack,
                double vibratoHz = 0, double vibratoCents = 0);

Buffer Pluck(double hz, double seconds, float brightness);  // harp, 0..1 brightness
Buffer Bell(double hz, double seconds);                     // inharmonic metal
Buffer SoftKey(double hz, double seconds);                  // felt-piano-like
Buffer Marimba(double hz, double seconds);                  // wooden bar
// A chord of soft detuned tones with slow attack, held for `hold` seconds.
Buffer Pad(const std::vector<double>& notesMidi, double hold, double attack, double release, float brightness);
Buffer Bass(double hz, double hold);
Buffer Horn(double hz, double hold);
Buffer Drum(double hz, double seconds, Rng& rng);
Buffer Noise(double seconds, Rng& rng);

}  // namespace soundgen
