/*
 * Compares random streams draw by draw: generators with equal seeds must give identical floats in
 * [0, 1), while different seeds or a clock seed must give streams that hardly ever agree at the
 * same position.
 */
#include <gtest/gtest.h>

#include "core/random.h"

namespace zx::test {
namespace {

TEST(Random, SeededStreamsRepeatAndStayBelowOne) {
    RandomGenerator a, b;
    seed_random(a, 99);
    seed_random(b, 99);
    double sum = 0.0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const float x = random_uniform(a);
        ASSERT_EQ(x, random_uniform(b));
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        sum += x;
    }
    // The standard error of this mean is about 0.289 / sqrt(200000) = 0.00065, so the tolerance is
    // more than seven times that.
    EXPECT_NEAR(sum / n, 0.5, 0.005);
}

TEST(Random, DifferentSeedsAndTheClockGiveDifferentStreams) {
    RandomGenerator a, b, c;
    seed_random(a, 1);
    seed_random(b, 2);
    seed_random_from_clock(c);
    int same_ab = 0, same_ac = 0;
    for (int i = 0; i < 100; ++i) {
        const float x = random_uniform(a);
        same_ab += x == random_uniform(b);
        same_ac += x == random_uniform(c);
    }
    EXPECT_LT(same_ab, 3);
    EXPECT_LT(same_ac, 3);
}

}  // namespace
}  // namespace zx::test
