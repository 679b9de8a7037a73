// Several trajectories integrated side by side on one thread.
//
// A trajectory's step is one chain of dependent operations: it needs the
// last step's accelerations, and its root, exponentials, divisions and
// float roundings each wait for the one before, so one trajectory alone
// leaves most of the processor idle. The steps of different trajectories
// do not depend on one another: a loop that takes one step of each of
// several trajectories in turn overlaps their chains, and a series takes
// about half the time (the two-atom reactions about a third). Each
// trajectory keeps its own arithmetic and its own tests, so it ends bit for
// bit as integrate_trajectory ends it.
#pragma once

#include "core/records.h"

namespace zx {

// Where the trajectories come from and where they go when integrated.
struct TrajectorySource {
    void* context = nullptr;
    // The next trajectory, set up as for integrate_trajectory; null once
    // there is none. It is not touched by the caller until handed back.
    Simulation* (*next)(void* context) = nullptr;
    // A trajectory whose integration is over, left as
    // integrate_trajectory(s, speed, nullptr) leaves it; not necessarily in
    // the order `next` handed them out.
    void (*integrated)(void* context, Simulation& s) = nullptr;
};

// How many trajectories integrate_side_by_side holds at most at once: a
// source that hands out trajectories of its own keeps this many.
constexpr int most_trajectories_side_by_side = 4;

// Integrates every trajectory `source` hands out, each as
// integrate_trajectory(s, speed, nullptr) would. Those that run on the lean
// kernels with no energy tracking and nothing to draw (the jobs of a
// series without windows) go side by side, the others one at a time. The
// stop test before each step and the speed test after it are those of
// integrate_trajectory, made once a step for all the trajectories then
// integrated: a stop ends each where it is (and those that follow take no
// step), and a changed time step reaches each.
void integrate_side_by_side(SpeedControl& speed, const TrajectorySource& source);

}  // namespace zx
