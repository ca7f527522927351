/*
 * Generates repeatable pseudo-random numbers: Seed fills two state words, NextU32 steps them, and
 * the other draws are scaled from its result. Random uses one shared generator, so every draw from
 * it shifts the results that follow.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
}  // namespace

void SeededRandom::Seed(int64_t seed) {
    uint64_t x = static_cast<uint64_t>(seed);
    // SplitMix advances x, so the two words differ and cannot both be zero, a state the generator
    // would never leave.
    s_[0] = SplitMix(x);
    s_[1] = SplitMix(x);
}

uint32_t SeededRandom::NextU32() {
    // xorshift128+
    uint64_t a = s_[0];
    const uint64_t b = s_[1];
    s_[0] = b;
    a ^= a << 23;
    s_[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
    // Keeps the upper half, as the lowest bits of this generator are its weakest.
    return static_cast<uint32_t>((s_[1] + b) >> 32);
}

double SeededRandom::NextDouble() { return NextU32() / 4294967296.0; }

int SeededRandom::Next(int maxExclusive) {
    // Returns without a draw, so the sequence does not advance.
    if (maxExclusive <= 0) return 0;
    return static_cast<int>(NextDouble() * maxExclusive);
}

int SeededRandom::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the span can exceed int. For Next(-5, 5) it is 10, and a draw of 0.75
    // gives -5 + 7 = 2.
    int64_t span = static_cast<int64_t>(maxExclusive) - minInclusive;
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextDouble() * static_cast<double>(span)));
}

SeededRandom& Random::Global() {
    static SeededRandom g(12345);
    return g;
}

void Random::InitState(int64_t seed) { Global().Seed(seed); }

float SeededRandom::Range(float a, float b) {
    if (b <= a) return a;
    float v = a + static_cast<float>(NextDouble()) * (b - a);
    return v < b ? v : a;  // rounding must not reach b
}

float Random::Range(float a, float b) { return Global().Range(a, b); }

int Random::Range(int a, int b) { return Global().Next(a, b); }

float Random::Value() { return static_cast<float>(Global().NextDouble()); }

}  // namespace engine
