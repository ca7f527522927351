/*
 * Checks that random ranges exclude their upper bound and that equal seeds give equal sequences.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Random, RangesAreHalfOpenAndSeedsRepeat) {
    Random::InitState(42);
    for (int i = 0; i < 10000; ++i) {
        int k = Random::Range(1, 4);
        ASSERT_GE(k, 1);
        ASSERT_LT(k, 4);
        float f = Random::Range(2.f, 3.f);
        ASSERT_GE(f, 2.f);
        ASSERT_LT(f, 3.f);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    SeededRandom a(7), b(7), c(8);
    int same = 0, differ = 0;
    for (int i = 0; i < 100; ++i) {
        int x = a.Next(1000);
        same += x == b.Next(1000);
        differ += x != c.Next(1000);
    }
    EXPECT_EQ(same, 100);
    // Different seeds still agree by chance about once in 1000 draws, so the test does not demand
    // 100 differences.
    EXPECT_GT(differ, 90);
}
