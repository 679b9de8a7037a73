#include "core/random.h"

#include <chrono>

namespace zx {

namespace {

uint64_t next_word(RandomGenerator& g) {
    g.state += 0x9E3779B97F4A7C15ull;
    uint64_t z = g.state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void seed_random(RandomGenerator& g, uint64_t seed) {
    g.state = seed;
}

void seed_random_from_clock(RandomGenerator& g) {
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    g.state = static_cast<uint64_t>(wall) ^ (static_cast<uint64_t>(tick) << 17);
    for (int i = 0; i < 100; ++i) random_uniform(g);
}

RandomGenerator side_stream(const RandomGenerator& g) {
    RandomGenerator mixer{g.state ^ 0xD1B54A32D192ED03ull};
    return RandomGenerator{next_word(mixer)};
}

float random_uniform(RandomGenerator& g) {
    // 24 bits fit a float's significand exactly: the largest value is 1 - 2^-24.
    return static_cast<float>(next_word(g) >> 40) * (1.0f / 16777216.0f);
}

}  // namespace zx
