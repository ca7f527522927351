#pragma once
// Small signal toolbox for the sound generator: mono float buffers at one
// rate, seeded noise, filters, envelopes and a reverb. Everything is
// deterministic, so the generated files come out the same on every run.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline size_t Samples(double seconds) { return static_cast<size_t>(seconds * kRate + 0.5); }
double MidiToHz(double note);

class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 1) {}
    float Uniform();             // [0, 1)
    float Bipolar() { return Uniform() * 2 - 1; }
    int Below(int n);            // [0, n)

private:
    uint32_t state_;
};

// Adds `src` x gain into `dst` starting at `at` seconds; `wrap` continues
// past the end at the start (for loops), otherwise `dst` grows.
void MixInto(Buffer& dst, const Buffer& src, double at, float gain, bool wrap);
float Peak(const Buffer& b);
float Rms(const Buffer& b);
void Scale(Buffer& b, float gain);
void NormalizePeak(Buffer& b, float peak);
void FadeIn(Buffer& b, double seconds);
void FadeOut(Buffer& b, double seconds);
// Makes a loop seamless by folding the last `seconds` onto the start.
void FoldTail(Buffer& b, double seconds);

// Filters keep state across calls; Reset between uses.
class OnePole {
public:
    void LowPass(double hz);
    void HighPass(double hz);
    float Process(float x);
    void Reset() { z_ = 0; last_ = 0; }

private:
    float a_ = 1, z_ = 0, last_ = 0;
    bool high_ = false;
};

class Biquad {
public:
    void BandPass(double hz, double q);
    void LowPass(double hz, double q);
    void HighPass(double hz, double q);
    float Process(float x);
    void Reset() { x1_ = x2_ = y1_ = y2_ = 0; }

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Runs a filter over the buffer; `circular` first runs it once to reach the
// state a looping buffer would have, so the loop point does not click.
template <class F>
void Filter(Buffer& b, F& f, bool circular) {
    if (circular)
        for (float x : b) f.Process(x);
    for (float& x : b) x = f.Process(x);
}

// Small room reverb (parallel combs into allpasses). Returns dry + wet.
void Reverb(Buffer& b, float room, float wet, bool circular);

// Exponential decay envelope value at time t with time constant tau.
float Decay(double t, double tau);
// Attack-release envelope: linear rise over `attack`, hold, and an
// exponential release starting at `length`.
float AttackRelease(double t, double attack, double length, double release);

}  // namespace soundgen
