/*
 * Implements the arithmetic on sample buffers that the effects and the music are built from: noise
 * numbers, mixing, levels, fades, filters, envelopes and reverb. Buffer functions work in place,
 * and only MixInto and FoldTail can change a buffer's length. Filter objects split setup from
 * processing: the setters change coefficients and leave the history alone, so a filter can be
 * retuned in mid-stream.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A xorshift step, which would stay at 0 forever from state 0; the constructor turns seed 0 into 1
// for that reason. The top 24 bits divided by 2^24 fit a float exactly, so the largest result is
// still below 1.
float Rng::Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>((state_ >> 8) * (1.0 / 16777216.0));
}

// With n = 3 a draw of 0.5 gives 1. The min catches a float product that rounds up to n. For n <=
// 0 the result is 0 and no number is drawn.
int Rng::Below(int n) { return n <= 0 ? 0 : std::min(n - 1, static_cast<int>(Uniform() * n)); }

// A negative `at` counts as 0. Without wrap the buffer is grown first, so the modulo has no
// effect. With wrap the length is fixed: 20 samples placed at 90 in a buffer of 100 put their last
// 10 on samples 0 to 9.
void MixInto(Buffer& dst, const Buffer& src, double at, float gain, bool wrap) {
    size_t start = Samples(std::max(0.0, at));
    if (!wrap && dst.size() < start + src.size()) dst.resize(start + src.size(), 0.f);
    if (dst.empty()) return;
    for (size_t i = 0; i < src.size(); ++i) dst[(start + i) % dst.size()] += src[i] * gain;
}

float Peak(const Buffer& b) {
    float p = 0;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}

float Rms(const Buffer& b) {
    double s = 0;
    for (float x : b) s += static_cast<double>(x) * x;
    return b.empty() ? 0.f : static_cast<float>(std::sqrt(s / b.size()));
}

void Scale(Buffer& b, float gain) {
    for (float& x : b) x *= gain;
}

// A silent buffer stays as it is, which avoids dividing by zero.
void NormalizePeak(Buffer& b, float peak) {
    float p = Peak(b);
    if (p > 0) Scale(b, peak / p);
}

void FadeIn(Buffer& b, double seconds) {
    size_t n = std::min(b.size(), Samples(seconds));
    for (size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / n;
}

// Counts from the end, so the last sample becomes exactly 0. A fade longer than the buffer is cut
// to its length.
void FadeOut(Buffer& b, double seconds) {
    size_t n = std::min(b.size(), Samples(seconds));
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / n;
}

// The buffer gets shorter by the fold: 1.8 s folded by 0.2 s leaves 1.6 s. Limiting the fold to
// half the buffer keeps the two stretches from overlapping.
void FoldTail(Buffer& b, double seconds) {
    size_t n = std::min(b.size() / 2, Samples(seconds));
    size_t body = b.size() - n;
    // The tail crossfades into the start: at the loop point the signal
    // continues where the body ends.
    for (size_t i = 0; i < n; ++i) {
        float w = static_cast<float>(i) / n;
        b[i] = b[i] * w + b[body + i] * (1 - w);
    }
    b.resize(body);
}

void OnePole::LowPass(double hz) {
    a_ = static_cast<float>(1 - std::exp(-2 * kPi * hz / kRate));
    high_ = false;
}

// LowPass computes the shared coefficient but also clears high_, so the flag has to be set after
// the call.
void OnePole::HighPass(double hz) {
    LowPass(hz);
    high_ = true;
}

float OnePole::Process(float x) {
    z_ += a_ * (x - z_);
    return high_ ? x - z_ : z_;
}

// Dividing by a0 here lets Process leave that term out.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(a1 / a0);
    a2_ = static_cast<float>(a2 / a0);
}

// The centre is capped at 0.45 of the sample rate, 9922.5 Hz, to stay below the 11025 Hz limit. A
// higher q gives a narrower band; the gain at the centre is 1.
void Biquad::BandPass(double hz, double q) {
    double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate, alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w), 1 - alpha);
}

void Biquad::LowPass(double hz, double q) {
    double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double hz, double q) {
    double w = 2 * kPi * std::min(hz, kRate * 0.45) / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

namespace {

// A delay line that feeds back on itself. `store` smooths the feedback, so high frequencies die
// away sooner than low ones. The line must not be empty.
struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0, feedback = 0.8f, damp = 0.3f;
    float Process(float x) {
        float out = line[pos];
        store = out * (1 - damp) + store * damp;
        line[pos] = x + store * feedback;
        pos = (pos + 1) % line.size();
        return out;
    }
};

struct Allpass {
    std::vector<float> line;
    size_t pos = 0;
    float Process(float x) {
        float buffered = line[pos];
        float out = buffered - x;
        line[pos] = x + buffered * 0.5f;
        pos = (pos + 1) % line.size();
        return out;
    }
};

}  // namespace

// Keeps the buffer's length, so echoes past its end are lost unless the caller has added room.
// Feedback runs from 0.7 to 0.98 (room 0.5 gives 0.84); staying below 1 is what makes the echoes
// die out.
void Reverb(Buffer& b, float room, float wet, bool circular) {
    const size_t combLengths[] = {558, 594, 638, 678, 712, 754};
    const size_t allpassLengths[] = {278, 220, 170};
    std::vector<Comb> combs;
    for (size_t n : combLengths) {
        Comb c;
        c.line.assign(n, 0.f);
        c.feedback = 0.7f + 0.28f * std::clamp(room, 0.f, 1.f);
        combs.push_back(c);
    }
    std::vector<Allpass> allpasses;
    for (size_t n : allpassLengths) allpasses.push_back(Allpass{std::vector<float>(n, 0.f)});
    auto wetSample = [&](float x) {
        float s = 0;
        for (auto& c : combs) s += c.Process(x * 0.1f);
        for (auto& a : allpasses) s = a.Process(s);
        return s;
    };
    // Two passes with the output thrown away fill the delay lines with the loop's own tail, so its
    // start already carries the echoes of its end.
    if (circular)
        for (int pass = 0; pass < 2; ++pass)
            for (float x : b) wetSample(x);
    for (float& x : b) x = x + wet * wetSample(x);
}

float Decay(double t, double tau) { return t < 0 ? 0.f : static_cast<float>(std::exp(-t / tau)); }

// `length` counts from t = 0 and includes the attack. With 0.35, 1.2 and 0.18 the level rises
// until 0.35 s, holds until 1.2 s and has dropped to about 0.37 at 1.38 s.
float AttackRelease(double t, double attack, double length, double release) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    if (t < length) return 1;
    return static_cast<float>(std::exp(-(t - length) / release));
}

}  // namespace soundgen
