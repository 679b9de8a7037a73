// Beeman's integration step, each half written once:
//   q(t+dt) = q + dt * (v + dt/6 (4 a(t) - a(t-dt)))
//   v(t+dt) = that intermediate + dt/6 (2 a(t+dt) + a(t)).
// The formulas take one line of values `V`: a double (a float component
// widened), or the x and y of a bond side by side in the SSE kernel
// (core/planar_step_sse.h), which then does each scalar operation in each
// lane. Every caller rounds where the record stores a float.
#pragma once

#include "core/records.h"

namespace zx::beeman {

// The intermediate velocity of the first half (kept in double).
template <class V>
[[gnu::always_inline]] inline V step_velocity(V velocity, V acceleration, V previous_acceleration, V dt_sixth) {
    return velocity + dt_sixth * (V(4.0) * acceleration - previous_acceleration);
}

// The new position from it, before its rounding to float.
template <class V>
[[gnu::always_inline]] inline V new_position(V position, V step_velocity, V dt) {
    return position + dt * step_velocity;
}

// The new velocity with the new acceleration, before its rounding to float.
template <class V>
[[gnu::always_inline]] inline V new_velocity(V step_velocity, V acceleration, V previous_acceleration, V dt_sixth) {
    return step_velocity + dt_sixth * (V(2.0) * acceleration + previous_acceleration);
}

// The halves for one component of the record: bond i, axis k.
[[gnu::always_inline]] inline void advance_position(TrajectoryState& t, int i, int k, float dt, float dt_sixth) {
    t.step_velocity[i][k] =
        step_velocity<double>(t.velocity[i][k], t.acceleration[i][k], t.previous_acceleration[i][k], dt_sixth);
    t.position[i][k] = static_cast<float>(new_position<double>(t.position[i][k], t.step_velocity[i][k], dt));
    t.previous_acceleration[i][k] = t.acceleration[i][k];
}

[[gnu::always_inline]] inline void advance_velocity(TrajectoryState& t, int i, int k, float dt_sixth) {
    t.velocity[i][k] = static_cast<float>(
        new_velocity<double>(t.step_velocity[i][k], t.acceleration[i][k], t.previous_acceleration[i][k], dt_sixth));
}

}  // namespace zx::beeman
