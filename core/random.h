// The program's uniform generator: 32-bit floats in [0, 1).
//
// A SplitMix64 sequence: small, fast, and every seed (0 included) gives a
// full-period stream. The float is built from the top 24 bits of a draw, so
// it is an exact multiple of 2^-24 and can never round up to 1.0.
#pragma once

#include <cstdint>

namespace zx {

struct RandomGenerator {
    uint64_t state;
};

// Seeds from a given number (for reproducible series); no draws discarded.
void seed_random(RandomGenerator& g, uint64_t seed);
// Seeds from the clock and throws away the first 100 draws.
void seed_random_from_clock(RandomGenerator& g);
// Next uniform draw, strictly below 1.0.
float random_uniform(RandomGenerator& g);
// A generator of its own for draws that must leave `g` where it stands (a
// start drawn again, so that the series' other draws stay as they were):
// seeded from g's state through the generator's mixing, with a constant of
// its own, so its numbers are unrelated to g's next ones. The same state
// gives the same side stream.
RandomGenerator side_stream(const RandomGenerator& g);

}  // namespace zx
