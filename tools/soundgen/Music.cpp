/*
 * Turns a piece name into a finished buffer. PieceFor supplies the score as one chord per bar plus
 * tempo, lead voice and switches; MakeMusic lays pad, bass and arpeggio bar by bar, adds the
 * optional layers and then filters the whole mix. Looping pieces are mixed and filtered with
 * wrap-around, so notes ringing past the end continue at the start. Random choices come from one
 * generator seeded per piece, so an added draw changes everything drawn after it.
 */
#include "Music.h"

#include "Voices.h"

#include <cmath>
#include <functional>
#include <vector>

namespace soundgen {
namespace {

struct Chord {
    // Listed from low to high, so moving one index up or down in AddMelody goes to the
    // neighbouring chord tone.
    std::vector<int> tones;  // MIDI notes of the pad
    int bass;
};

enum class Lead { Key, Harp, Marimba, Bell };

// PieceFor fills the first seven fields by position and sets the switches by name, so a field
// inserted or moved among those seven breaks every score.
struct Piece {
    uint32_t seed;
    double bpm;
    std::vector<Chord> bars;
    Lead lead;
    int leadOctave;           // added to chord tones for the lead (semitones)
    std::vector<int> arp;     // per eighth note: index into chord tones, -1 rest
    float padBrightness;
    bool loop = true;
    bool melody = true;
    bool waterDrops = false;  // chapter 2
    bool pulse = false;       // chapter 4
    bool shimmer = false;     // chapter 5
};

Buffer LeadNote(Lead lead, double hz, double seconds) {
    switch (lead) {
    case Lead::Key: return SoftKey(hz, seconds);
    case Lead::Harp: return Pluck(hz, seconds, 0.2f);
    case Lead::Marimba: return Marimba(hz, seconds);
    case Lead::Bell: return Bell(hz, seconds);
    }
    // Reached only for a value outside the enum; the empty buffer adds no sound.
    return {};
}

// Matches the name exactly and falls through to the ending piece for anything else.
Piece PieceFor(const std::string& name) {
    // Eight entries make one bar of eighth notes. The numbers index the bar's chord, so one
    // pattern fits every harmony.
    const std::vector<int> flowing = {0, 1, 2, 3, 2, 1, -1, 1};
    const std::vector<int> sparse = {0, -1, 2, -1, 3, -1, -1, -1};
    const std::vector<int> rolling = {0, 2, 1, 3, 0, 2, 1, 3};
    if (name == "zuriro_ui")
        return {1, 72,
                {{{62, 66, 69, 73}, 38}, {{59, 62, 66, 69}, 35}, {{55, 59, 62, 66}, 43}, {{57, 62, 64, 69}, 45},
                 {{62, 66, 69, 73}, 38}, {{57, 61, 64, 66}, 42}, {{55, 59, 62, 66}, 43}, {{57, 61, 64, 69}, 45}},
                Lead::Key, 12, sparse, 0.3f};
    if (name == "zuriro_chapter1")  // dusk blue
        return {2, 76,
                {{{57, 60, 64, 71}, 45}, {{53, 57, 60, 64}, 41}, {{55, 59, 60, 64}, 36}, {{55, 59, 62, 64}, 43},
                 {{57, 60, 64, 71}, 45}, {{53, 57, 60, 64}, 41}, {{53, 57, 60, 62}, 38}, {{52, 57, 59, 64}, 40}},
                Lead::Harp, 12, flowing, 0.2f};
    if (name == "zuriro_chapter2") {  // moss and water
        Piece p{3, 70,
                {{{55, 59, 62, 64}, 40}, {{57, 61, 64, 71}, 45}, {{55, 59, 62, 64}, 40}, {{54, 57, 59, 62}, 38},
                 {{55, 59, 62, 64}, 40}, {{55, 59, 60, 64}, 36}, {{55, 57, 60, 64}, 45}, {{54, 59, 61, 66}, 47}},
                Lead::Harp, 12, rolling, 0.25f};
        p.waterDrops = true;
        p.melody = false;
        return p;
    }
    if (name == "zuriro_chapter3")  // ochre
        return {4, 84,
                {{{53, 57, 60, 65}, 41}, {{57, 60, 62, 65}, 38}, {{58, 62, 65, 69}, 46}, {{55, 60, 64, 67}, 48},
                 {{53, 57, 60, 65}, 41}, {{55, 57, 60, 64}, 45}, {{58, 62, 65, 69}, 46}, {{55, 60, 65, 67}, 48}},
                Lead::Marimba, 12, rolling, 0.35f};
    if (name == "zuriro_chapter4") {  // stark grey
        Piece p{5, 60,
                {{{55, 60, 63, 67}, 36}, {{56, 60, 63, 68}, 44}, {{55, 60, 63, 67}, 36}, {{55, 59, 62, 67}, 43},
                 {{56, 60, 65, 68}, 41}, {{55, 60, 62, 67}, 43}},
                Lead::Bell, 0, sparse, 0.1f};
        p.pulse = true;
        return p;
    }
    if (name == "zuriro_chapter5") {  // violet
        Piece p{6, 66,
                {{{61, 65, 68, 72}, 37}, {{58, 63, 67, 70}, 37}, {{60, 63, 65, 68}, 41}, {{58, 63, 65, 70}, 39},
                 {{61, 65, 68, 72}, 37}, {{58, 63, 67, 70}, 37}, {{61, 65, 68, 72}, 46}, {{58, 63, 65, 70}, 39}},
                Lead::Bell, 12, flowing, 0.4f};
        p.shimmer = true;
        return p;
    }
    if (name == "zuriro_chapter6")  // pale dawn
        return {7, 80,
                {{{55, 59, 62, 67}, 43}, {{57, 62, 66, 69}, 42}, {{55, 59, 62, 64}, 40}, {{55, 59, 60, 64}, 36},
                 {{55, 59, 62, 67}, 43}, {{57, 59, 62, 66}, 47}, {{55, 60, 62, 64}, 48}, {{57, 62, 66, 69}, 50}},
                Lead::Key, 12, flowing, 0.45f};
    // "Duvivo Zavuzoze Dazeda": the ending, played once.
    Piece p{8, 68,
            {{{55, 60, 64, 67}, 36}, {{57, 60, 64, 67}, 45}, {{57, 60, 64, 65}, 41}, {{55, 59, 62, 67}, 43},
             {{55, 59, 62, 64}, 40}, {{57, 60, 64, 69}, 45}, {{57, 60, 62, 65}, 38}, {{55, 60, 62, 67}, 43},
             {{55, 59, 62, 67}, 43}, {{55, 60, 64, 67, 72}, 36}, {{55, 60, 64, 67, 72}, 36}},
            Lead::Key, 12, flowing, 0.3f};
    p.loop = false;
    return p;
}

// A melody over the chords: two-bar rhythms, pitches stepping through
// chord tones, phrases landing on the chord's root every fourth bar.
void AddMelody(Buffer& out, const Piece& p, double beat, Rng& rng) {
    const std::vector<std::vector<std::pair<double, double>>> rhythms = {
        {{0, 1.5}, {1.5, 0.5}, {2, 2}},
        {{0, 1}, {1, 1}, {2, 1.5}, {3.5, 0.5}},
        {{0, 3}, {3, 1}},
        {{0.5, 1.5}, {2, 1}, {3, 1}},
    };
    // Kept across bars, so the line moves on from where the last chord left it instead of starting
    // afresh.
    int idx = 1;
    int bars = static_cast<int>(p.bars.size());
    for (int bar = 0; bar < bars; ++bar) {
        // With the ending's 11 bars this stops before bar index 9, so the last two bars, which
        // share one chord, have no melody.
        if (!p.loop && bar >= bars - 2) break;  // the ending's last chord rings alone
        const Chord& c = p.bars[bar];
        bool phraseEnd = bar % 4 == 3;
        // Every fourth bar gets rhythm 2, whose first note lasts three beats, so the note a phrase
        // lands on is a long one.
        const int pick[] = {0, 1, 3, 2};
        const auto& rhythm = rhythms[pick[bar % 4]];
        for (size_t n = 0; n < rhythm.size(); ++n) {
            int step = rng.Below(3) - 1;
            // The step is -1, 0 or 1. Clamping holds index 3 at 3 when a four-note chord draws +1,
            // and keeps the index valid when chords differ in size.
            idx = std::max(0, std::min(static_cast<int>(c.tones.size()) - 1, idx + step));
            if (phraseEnd && n == 0) idx = 0;
            int note = c.tones[idx] + 12;
            // At 72 bpm a beat is 0.833 s, so the note at 3.5 beats in bar index 1 starts at 7.5
            // beats, or 6.25 s.
            double at = (bar * 4 + rhythm[n].first) * beat;
            double len = rhythm[n].second * beat;
            // Harp pieces use the key voice here, so the melody does not blend into the harp
            // arpeggio. The extra 1.5 s lets notes ring over the next ones.
            MixInto(out, LeadNote(p.lead == Lead::Harp ? Lead::Key : p.lead, MidiToHz(note), len + 1.5), at, 0.3f, p.loop);
        }
    }
}

}  // namespace

Buffer MakeMusic(const std::string& name) {
    Piece p = PieceFor(name);
    Rng rng(p.seed * 7919);
    double beat = 60.0 / p.bpm, bar = beat * 4;
    double length = bar * static_cast<double>(p.bars.size());
    // At 68 bpm the ending's 11 bars take about 38.8 s, so it comes to about 44.8 s with the
    // ring-out.
    if (!p.loop) length += 6;  // the last chord's ring-out
    Buffer out(Samples(length), 0.f);
    bool wrap = p.loop;

    for (size_t b = 0; b < p.bars.size(); ++b) {
        const Chord& c = p.bars[b];
        double at = static_cast<double>(b) * bar;
        // True only in the piece that does not loop. Its final chord is held for one and a half
        // bars, with no arpeggio or pulse over it.
        bool last = !p.loop && b + 1 == p.bars.size();
        std::vector<double> tones(c.tones.begin(), c.tones.end());
        MixInto(out, Pad(tones, last ? bar * 1.5 : bar * 0.95, bar * 0.35, bar * 0.3, p.padBrightness), at, 0.16f, wrap);
        MixInto(out, Bass(MidiToHz(c.bass), last ? bar * 1.5 : bar * 0.85), at, 0.32f, wrap);
        if (last) continue;
        for (size_t e = 0; e < 8; ++e) {
            int i = p.arp[e % p.arp.size()];
            // An index beyond the chord counts as a rest, just like -1.
            if (i < 0 || i >= static_cast<int>(c.tones.size())) continue;
            double hz = MidiToHz(c.tones[i] + p.leadOctave);
            // Eighths swing very slightly so the arpeggio does not tick.
            double t = at + e * beat / 2 + (e % 2 ? beat * 0.03 : 0);
            float accent = e == 0 ? 0.2f : (e % 2 ? 0.12f : 0.15f);
            MixInto(out, LeadNote(p.lead, hz, 1.8), t, accent, wrap);
        }
        if (p.pulse) {
            MixInto(out, Drum(55, 0.8, rng), at, 0.35f, wrap);
            // At 60 bpm the second, softer stroke follows 0.45 s after the first, like a
            // heartbeat.
            MixInto(out, Drum(55, 0.8, rng), at + beat * 0.45, 0.2f, wrap);
        }
    }
    if (p.melody) AddMelody(out, p, beat, rng);
    if (p.waterDrops) {
        // Drops fall at random, more or less one a beat.
        int drops = static_cast<int>(p.bars.size() * 4);
        for (int i = 0; i < drops; ++i) {
            double at = rng.Uniform() * length;
            // Gives 84 to 98 in steps of two semitones, whatever chord is sounding at that moment.
            double note = 84 + rng.Below(8) * 2;
            MixInto(out, Pluck(MidiToHz(note), 0.6, 0.6f), at, 0.07f, wrap);
        }
    }
    if (p.shimmer) {
        int sparks = static_cast<int>(p.bars.size() * 3);
        for (int i = 0; i < sparks; ++i) {
            // The chord is drawn independently of the time, so a spark may sound over a different
            // bar than the one its note comes from.
            const Chord& c = p.bars[rng.Below(static_cast<int>(p.bars.size()))];
            double hz = MidiToHz(c.tones[rng.Below(static_cast<int>(c.tones.size()))] + 24);
            MixInto(out, Bell(hz, 1.5), rng.Uniform() * length, 0.05f, wrap);
        }
    }

    OnePole warm;
    warm.LowPass(4500);
    Filter(out, warm, wrap);
    Reverb(out, 0.75f, 0.45f, wrap);
    OnePole dc;
    // Comes after the reverb so that it also removes any constant offset the echoes carried along.
    dc.HighPass(25);
    Filter(out, dc, wrap);
    // A looping piece must not be faded, or the music would dip at every repeat. The 4 s fade fits
    // inside the 6 s ring-out.
    if (!p.loop) {
        FadeIn(out, 0.05);
        FadeOut(out, 4.0);
    }
    return out;
}

}  // namespace soundgen
