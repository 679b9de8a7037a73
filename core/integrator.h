// Moving one trajectory forward in time: the reset state, the time step,
// Beeman's integration step, the bond lengths, the end tests and the outcome.
#pragma once

#include "core/records.h"

namespace zx {

// The state every case starts from: q1 = (10, 0, 0), everything else at rest
// (the Beeman intermediates zero as well).
void reset_trajectory(Simulation& s);
// Time step for the current masses (about 0.00091577 x time_scale).
float compute_time_step(const Simulation& s, double time_scale);
// Step budget of one trajectory for the case and time scale.
float compute_step_budget(int32_t case_code, double time_scale);
// One Beeman step; the caller advances time and previous_time.
void beeman_step(Simulation& s, float dt, float dt_sixth);
// r_ab and r_bc from the x and y components of the bond vectors.
void update_bond_lengths(Simulation& s);
// True when the trajectory is over after step j: the step loops' end tests
// (core/step_loop.h) for the case. For AB==>A+B they count the steps at the
// step in use (s.loop.local_time_step) against the initial one, so that an
// accelerated trajectory still spans no more simulated time than the
// budget.
bool trajectory_should_end(const Simulation& s, int32_t case_code, int32_t j);
// Recomputes r_ab from the final q1; a trajectory ending with A and B closer
// than 5.0 (2.5 A) is reactive and counted. Returns whether it was.
bool record_outcome(Simulation& s);

}  // namespace zx
