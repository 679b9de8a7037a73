// The reactions and cases with their codes, and the questions the program
// asks of a code. Every reader of RunState.case_code goes through these
// names instead of comparing numbers, so that what a code means is written
// once.
#pragma once

#include <cstdint>

namespace zx {

// The two two-atom reactions and the ten cases of the case chooser for
// A+BC==>AB+C, each with its case code.
enum class RunCase : int32_t {
    association = 0,            // A+B==>AB
    dissociation = 1,           // AB==>A+B
    random_trajectories = 2,
    vary_energy_optimized = 3,
    vary_timing = 4,
    vary_energy_split = 5,
    vary_mass_a = 6,
    fixed_energy = 7,
    vary_energy = 8,
    vary_impact_parameter = 20,
    vary_approach_angle = 21,
    reaction_probability = 22,
};

constexpr int32_t code_of(RunCase c) { return static_cast<int32_t>(c); }
// Any code converts: one the program does not know matches no enumerator.
constexpr RunCase run_case_of(int32_t case_code) { return static_cast<RunCase>(case_code); }
constexpr bool is_case(int32_t case_code, RunCase c) { return case_code == code_of(c); }

// True for the case codes the program knows: 0, 1, 2..8, 20, 21, 22.
constexpr bool is_known_case_code(int32_t case_code) {
    return (case_code >= 0 && case_code <= 8) || (case_code >= 20 && case_code <= 22);
}

// The two-atom reactions (codes 0 and 1) against the A+BC cases (2 and
// above); the A+BC cases are collinear (2..18, the atoms stay on the x
// axis) or non-linear (20 and above).
constexpr bool is_two_atom_case(int32_t case_code) { return case_code < 2; }
constexpr bool is_three_atom_case(int32_t case_code) { return case_code >= 2; }
constexpr bool is_collinear_case(int32_t case_code) { return case_code >= 2 && case_code < 19; }
constexpr bool is_non_linear_case(int32_t case_code) { return case_code >= 20; }

// The cases with a typed field in the case chooser: E= beside "fixed
// energy" and under "reaction probability", b= under the latter.
constexpr bool has_typed_energy(int32_t case_code) {
    return is_case(case_code, RunCase::fixed_energy) || is_case(case_code, RunCase::reaction_probability);
}
constexpr bool has_typed_impact(int32_t case_code) { return is_case(case_code, RunCase::reaction_probability); }

// The cases whose trajectories end only when a distance passes 20 units,
// not already when A and B part beyond 13.
constexpr bool ends_on_distances_only(int32_t case_code) {
    switch (run_case_of(case_code)) {
    case RunCase::vary_timing:
    case RunCase::fixed_energy:
    case RunCase::vary_energy:
    case RunCase::vary_approach_angle:
    case RunCase::reaction_probability: return true;
    default: return false;
    }
}

// Place of a known code in the list 0, 1, 2..8, 20, 21, 22 (0..11), where
// the commentary keeps its blocks; -1 for any other code.
constexpr int case_position(int32_t case_code) {
    if (case_code >= 0 && case_code <= 8) return case_code;
    if (case_code >= 20 && case_code <= 22) return case_code - 11;
    return -1;
}

}  // namespace zx
