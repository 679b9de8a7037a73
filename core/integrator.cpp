#include "core/integrator.h"

#include <cmath>

#include "core/case_table.h"
#include "core/masses.h"
#include "core/surface.h"

namespace zx {

void reset_trajectory(Simulation& s) {
    TrajectoryState& t = s.trajectory;
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 3; ++k) {
            t.position[i][k] = 0.0f;
            t.velocity[i][k] = 0.0f;
            t.acceleration[i][k] = 0.0f;
            t.previous_acceleration[i][k] = 0.0;
            t.step_velocity[i][k] = 0.0;
        }
    }
    t.position[0][0] = 10.0f;
    t.r_bc = 0.0;
    t.time = 0.0;
    t.previous_time = 0.0;
}

float compute_time_step(const Simulation& s, double time_scale) {
    const CollisionSetup& c = s.collision;
    const double mu_a_bc = 1.0 / inverse_reduced_mass_a_bc(c);
    return static_cast<float>(time_scale * 0.0115f / 10.0 *
                              std::sqrt((mu_a_bc + c.reduced_mass[1]) / 3.0));
}

float compute_step_budget(int32_t case_code, double time_scale) {
    return static_cast<float>(case_row(case_code).step_budget / time_scale);
}

void beeman_step(Simulation& s, float dt, float dt_sixth) {
    TrajectoryState& t = s.trajectory;
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 3; ++k) {
            t.step_velocity[i][k] =
                t.velocity[i][k] + dt_sixth * (4.0f * static_cast<double>(t.acceleration[i][k]) - t.previous_acceleration[i][k]);
            t.position[i][k] = static_cast<float>(t.position[i][k] + dt * t.step_velocity[i][k]);
            t.previous_acceleration[i][k] = t.acceleration[i][k];
        }
    }
    compute_accelerations(s);
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 3; ++k) {
            t.velocity[i][k] = static_cast<float>(
                t.step_velocity[i][k] +
                dt_sixth * (2.0f * static_cast<double>(t.acceleration[i][k]) + t.previous_acceleration[i][k]));
        }
    }
}

void update_bond_lengths(Simulation& s) {
    TrajectoryState& t = s.trajectory;
    const double x1 = t.position[0][0], y1 = t.position[0][1];
    const double x2 = t.position[1][0], y2 = t.position[1][1];
    t.r_ab = std::sqrt(x1 * x1 + y1 * y1);
    t.r_bc = std::sqrt(x2 * x2 + y2 * y2);
}

bool trajectory_should_end(const Simulation& s, int32_t case_code, int32_t j) {
    const TrajectoryState& t = s.trajectory;
    if (t.r_ab > 20.0) return true;
    if (t.r_bc > 20.0) return true;
    if (is_case(case_code, RunCase::dissociation)) {
        const double k = std::trunc(static_cast<double>(j) * s.loop.local_time_step / s.loop.initial_time_step);
        return k > s.loop.step_budget;
    }
    if (ends_on_distances_only(case_code)) return false;
    return t.r_ab > 13.0;
}

bool record_outcome(Simulation& s) {
    TrajectoryState& t = s.trajectory;
    const double x1 = t.position[0][0], y1 = t.position[0][1];
    t.r_ab = std::sqrt(x1 * x1 + y1 * y1);
    const bool reactive = t.r_ab < 5.0;
    if (reactive) s.run.reactive_count = static_cast<float>(s.run.reactive_count + 1.0);
    return reactive;
}

}  // namespace zx
