#pragma once
// The game's global generator (seedable) and a separate seeded generator
// for shuffles that must repeat for a given seed.
#include <cstdint>

namespace engine {

class SeededRandom {
public:
    explicit SeededRandom(int64_t seed = 0) { Seed(seed); }
    void Seed(int64_t seed);
    uint32_t NextU32();
    // Uniform integer in [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    // Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
    int Next(int minInclusive, int maxExclusive);
    // Uniform in [0, 1).
    double NextDouble();
    // Uniform float in [a, b); a when b <= a.
    float Range(float a, float b);

private:
    uint64_t s_[2];
};

class Random {
public:
    static void InitState(int64_t seed);
    // Uniform float in [a, b); a when b <= a.
    static float Range(float a, float b);
    // Uniform integer in [a, b); a when b <= a.
    static int Range(int a, int b);
    static float Value();  // [0, 1)
    static SeededRandom& Global();
};

}  // namespace engine
