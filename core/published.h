// The running values the Run Parameters dialog shows, published by the run
// thread and read by the window thread without a lock (a sequence lock over
// atomics: the writer never waits, the reader retries while a copy changes).
#pragma once

#include <cstdint>

namespace zx {

struct Simulation;

struct PublishedValues {
    int32_t case_code;
    double energy;
    float translational_energy;
    float vibrational_energy;
    double impact_parameter;
    double mass_a;
    float minimum_barrier;
    double bc_well_depth;
    double ab_well_depth;
    double direct_ac_repulsion;
    double indirect_ac_repulsion;
    float ab_x, ab_y;            // the A-B vector, for the two-atom energy
};

// Run thread only (a single writer).
void publish_values(const Simulation& s);
// Any thread: a copy from one publication. All zero before the first.
PublishedValues read_published_values();

}  // namespace zx
