// The run cases: the length, starting energy and time scale of each series,
// and the initial positions, velocities and energies of every trajectory.
#pragma once

#include "core/records.h"

namespace zx {

// mu_AB and mu_BC from the three masses.
void update_reduced_masses(Simulation& s);
// trajectory_count, the starting energy and time_scale of the series.
void prepare_series(Simulation& s, int32_t case_code);
// Initial conditions of trajectory n (1-based), after reset_trajectory.
// Draws from s.random in the order the case needs them.
void prepare_trajectory(Simulation& s, int32_t case_code, int32_t n);

// Whether a typed energy E= keeps the case's start formulas defined:
// code 7 needs 0 <= E < D/0.99 (the turning point for 99 % of E), code 22
// needs E >= 0; only finite numbers are taken, and other codes have no E= field.
bool typed_energy_accepted(const SurfaceParameters& surface, int32_t case_code, double energy);
// Any finite impact parameter b= is taken.
bool typed_impact_accepted(double impact_parameter);

}  // namespace zx
