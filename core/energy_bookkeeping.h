// Where the energy of a trajectory is: the translation, vibration and
// rotation of the fragments at its start and at its end, and how far the
// total energy wandered from its starting value on the way (the drift).
// All energies in kcal/mole, from the state in a Simulation; no Qt.
//
// The atoms' motion is taken in the centre-of-mass frame. Of two fragments,
// a molecule XY and an atom Z:
// - translation: the kinetic energy of Z against the centre of mass of XY,
//   plus the little interaction the fragments still feel at the distance
//   where they are measured (a few hundredths of a kcal/mole where the
//   trajectories start and end), so that it is what they keep when apart;
// - vibration: the kinetic energy along the bond plus the molecule's own
//   potential, measured from the bottom of its well;
// - rotation: the kinetic energy across the bond (0 for collinear motion).
// So translation + vibration + rotation is the total energy above the
// bottom of the molecule's well (`well_bottom`).
//
// The two-atom reactions have one pair: while its energy is below that of
// the separated atoms it is a molecule (vibration and rotation, no
// translation); above it the atoms are free and their energy of relative
// motion is all translation.
#pragma once

#include <cstdint>

#include "core/records.h"

namespace zx {

// Which fragments the energy is shared between.
enum class Fragments : int32_t {
    a_plus_bc,   // A against the molecule BC
    ab_plus_c,   // the molecule AB against C
    pair_ab,     // the two atoms of A+B==>AB and AB==>A+B
};

struct FragmentEnergies {
    double translation;
    double vibration;
    double rotation;
};

// The bookkeeping of one trajectory.
struct EnergyBookkeeping {
    FragmentEnergies before;   // A against BC (the pair for two atoms)
    FragmentEnergies after;    // AB + C when AB is bound, A + BC when BC is (the pair)
    double drift;              // largest |total energy - total at the start|
};

// The fragments at the start of a trajectory of `case_code`.
Fragments starting_fragments(int32_t case_code);
// The fragments that separate at the end of a trajectory, chosen by energy:
// the molecule AB against C when AB's vibration and rotation lie below the
// depth of its well and BC's do not, A against BC the other way round (a
// bond stretched past the count's 5.0 at the last step is still bound).
// When both or neither are bound, by the count: AB + C when `reactive`.
Fragments final_fragments(const Simulation& s, bool reactive);

// The whole energy of the current state.
double kinetic_energy(const Simulation& s);
double potential_energy(const Simulation& s);   // the surface, or the two-atom well
double total_energy(const Simulation& s);

// One share each, for the current state.
double fragment_translation(const Simulation& s, Fragments f);
double fragment_vibration(const Simulation& s, Fragments f);
double fragment_rotation(const Simulation& s, Fragments f);
FragmentEnergies fragment_energies(const Simulation& s, Fragments f);
// The potential energy at the bottom of the measured molecule's well (0 for
// BC, D_BC - D_AB for AB on the three-atom surface, -10 for a bound pair and
// 0 for free atoms).
double well_bottom(const Simulation& s, Fragments f);

// The drift, kept by the step loop when the trajectory asks for it
// (`RunLoop::energy_tracking`): the start takes the total energy before the
// first step, every step after it updates the largest deviation.
void start_energy_drift(Simulation& s);
void track_energy_drift(Simulation& s);

}  // namespace zx
