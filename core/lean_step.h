// The step of the run loop, written out for each kind of motion. Internal
// to core/series.cpp.
//
// beeman_step, compute_accelerations and update_bond_lengths handle any
// state; over a trajectory most of that work is known in advance: the z
// components stay zero (they start at zero and no force has one), the
// atoms of the collinear cases stay on the x axis, the B-C vector of the
// two-atom reactions stays zero, the masses do not change, and the
// accelerations have just computed r_ab and r_bc from the positions that
// update_bond_lengths would read. The kernels below skip exactly that work
// and nothing else: every stored value is rounded where and as the
// general procedures round it, in the same order, so a trajectory ends bit
// for bit as with them (the tests compare the whole record after each
// step). A trajectory whose start breaks one of these facts runs on the
// general procedures (`lean_step_applies`).
#pragma once

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/records.h"
#include "core/step_exp.h"
#include "core/surface.h"
#include "core/surface_terms.h"

namespace zx::lean {

enum class Motion { collinear, planar, two_atoms };

// What the accelerations take from the records, fixed during a trajectory.
struct StepConstants {
    SurfaceParameters surface;
    float mu_ab, mu_bc;
    double share_ab, share_bc;   // mu / m_B: the share of the other bond's force
};

inline StepConstants step_constants(const Simulation& s) {
    StepConstants c;
    c.surface = s.surface;
    c.mu_ab = s.collision.reduced_mass[0];
    c.mu_bc = s.collision.reduced_mass[1];
    c.share_ab = c.mu_ab / s.collision.mass_b;
    c.share_bc = c.mu_bc / s.collision.mass_b;
    return c;
}

inline Motion motion_of(int32_t case_code) {
    if (is_two_atom_case(case_code)) return Motion::two_atoms;
    return is_collinear_case(case_code) ? Motion::collinear : Motion::planar;
}

inline bool is_positive_zero(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits == 0;
}

// The facts the kernels rely on, checked once at the start of a trajectory.
inline bool lean_step_applies(const Simulation& s) {
    const TrajectoryState& t = s.trajectory;
    const StepConstants c = step_constants(s);
    if (!(c.mu_ab > 0.0f && c.mu_bc > 0.0f && std::isfinite(c.mu_ab) && std::isfinite(c.mu_bc))) return false;
    for (int i = 0; i < 2; ++i) {
        if (!is_positive_zero(t.position[i][2]) || !is_positive_zero(t.velocity[i][2]) ||
            !is_positive_zero(t.acceleration[i][2]) || !is_positive_zero(t.previous_acceleration[i][2]) ||
            !is_positive_zero(t.step_velocity[i][2]))
            return false;
    }
    if (motion_of(s.run.case_code) == Motion::two_atoms) {
        for (int k = 0; k < 3; ++k)
            if (!is_positive_zero(t.position[1][k]) || !is_positive_zero(t.velocity[1][k]) ||
                !is_positive_zero(t.acceleration[1][k]) || !is_positive_zero(t.previous_acceleration[1][k]) ||
                !is_positive_zero(t.step_velocity[1][k]))
                return false;
        if (!is_positive_zero(t.r_bc)) return false;
    }
    return true;
}

// A float divided by a float as the general procedures divide it: in
// double precision, rounded to float. That is the float quotient exactly
// (double rounding is harmless when the wider format has at least 2p + 2
// bits, and 53 >= 2 * 24 + 2), and the single-precision division is the
// shorter one.
inline float float_quotient(float numerator, float denominator) { return numerator / denominator; }

// First half of the Beeman step for one component.
inline void advance_position(TrajectoryState& t, int i, int k, float dt, float dt_sixth) {
    t.step_velocity[i][k] =
        t.velocity[i][k] + dt_sixth * (4.0f * static_cast<double>(t.acceleration[i][k]) - t.previous_acceleration[i][k]);
    t.position[i][k] = static_cast<float>(t.position[i][k] + dt * t.step_velocity[i][k]);
    t.previous_acceleration[i][k] = t.acceleration[i][k];
}

// Second half, with the new acceleration.
inline void advance_velocity(TrajectoryState& t, int i, int k, float dt_sixth) {
    t.velocity[i][k] = static_cast<float>(
        t.step_velocity[i][k] + dt_sixth * (2.0f * static_cast<double>(t.acceleration[i][k]) + t.previous_acceleration[i][k]));
}

// The three-atom force on the bond vectors from the distances and the
// derivatives, given the two x terms and the two y terms of the gradient.
inline void three_atom_forces(TrajectoryState& t, const StepConstants& c, float g1x, float g1y, float g2x, float g2y) {
    const float f1x = static_cast<float>(c.share_ab * g2x - g1x);
    const float f1y = static_cast<float>(c.share_ab * g2y - g1y);
    const float f2x = static_cast<float>(c.share_bc * g1x - g2x);
    const float f2y = static_cast<float>(c.share_bc * g1y - g2y);
    t.acceleration[0][0] = float_quotient(f1x, c.mu_ab);
    t.acceleration[0][1] = float_quotient(f1y, c.mu_ab);
    t.acceleration[1][0] = float_quotient(f2x, c.mu_bc);
    t.acceleration[1][1] = float_quotient(f2y, c.mu_bc);
}

inline SurfaceDerivatives distance_derivatives(const TrajectoryState& t, const StepConstants& c) {
    return derivatives_from(c.surface, surface_exponentials(c.surface, t.r_ab, t.r_bc, t.r_ac, StepExp{}));
}

// Codes 2..18: the y components are zero after every evaluation of the
// force. So each distance is the square root of one square, which is the
// absolute value exactly (the square of a float is exact in a double, and
// in binary arithmetic the rounded root of the rounded square of any double
// is its absolute value). The y terms of the gradient are signed zeros, and
// a zero divided by a positive distance or mass keeps its sign, so they are
// formed without dividing.
[[gnu::always_inline]] inline void collinear_step(TrajectoryState& t, const StepConstants& c, float dt, float dt_sixth) {
    advance_position(t, 0, 0, dt, dt_sixth);
    advance_position(t, 0, 1, dt, dt_sixth);
    advance_position(t, 1, 0, dt, dt_sixth);
    advance_position(t, 1, 1, dt, dt_sixth);
    t.position[0][1] = 0.0f;
    t.position[1][1] = 0.0f;
    const double x1 = t.position[0][0], y1 = 0.0;
    const double x2 = t.position[1][0], y2 = 0.0;
    const double xs = x1 + x2, ys = y1 + y2;
    t.r_ab = std::fabs(x1);
    t.r_bc = std::fabs(x2);
    t.r_ac = std::fabs(xs);
    const SurfaceDerivatives d = distance_derivatives(t, c);
    const double ac_x = d.dv_dr_ac * xs / t.r_ac;
    const float g1x = static_cast<float>(d.dv_dr_ab * x1 / t.r_ab + ac_x);
    const float g2x = static_cast<float>(d.dv_dr_bc * x2 / t.r_bc + ac_x);
    const float g1y = static_cast<float>(d.dv_dr_ab * y1 + d.dv_dr_ac * ys);
    const float g2y = static_cast<float>(d.dv_dr_bc * y2 + d.dv_dr_ac * ys);
    const float f1x = static_cast<float>(c.share_ab * g2x - g1x);
    const float f1y = static_cast<float>(c.share_ab * g2y - g1y);
    const float f2x = static_cast<float>(c.share_bc * g1x - g2x);
    const float f2y = static_cast<float>(c.share_bc * g1y - g2y);
    t.acceleration[0][0] = float_quotient(f1x, c.mu_ab);
    t.acceleration[0][1] = f1y;
    t.acceleration[1][0] = float_quotient(f2x, c.mu_bc);
    t.acceleration[1][1] = f2y;
    advance_velocity(t, 0, 0, dt_sixth);
    advance_velocity(t, 0, 1, dt_sixth);
    advance_velocity(t, 1, 0, dt_sixth);
    advance_velocity(t, 1, 1, dt_sixth);
}

// Codes 20..22: motion in the x-y plane.
[[gnu::always_inline]] inline void planar_step(TrajectoryState& t, const StepConstants& c, float dt, float dt_sixth) {
    advance_position(t, 0, 0, dt, dt_sixth);
    advance_position(t, 0, 1, dt, dt_sixth);
    advance_position(t, 1, 0, dt, dt_sixth);
    advance_position(t, 1, 1, dt, dt_sixth);
    const double x1 = t.position[0][0], y1 = t.position[0][1];
    const double x2 = t.position[1][0], y2 = t.position[1][1];
    const double xs = x1 + x2, ys = y1 + y2;
    t.r_ab = std::sqrt(x1 * x1 + y1 * y1);
    t.r_bc = std::sqrt(x2 * x2 + y2 * y2);
    t.r_ac = std::sqrt(xs * xs + ys * ys);
    const SurfaceDerivatives d = distance_derivatives(t, c);
    const double ac_x = d.dv_dr_ac * xs / t.r_ac;
    const double ac_y = d.dv_dr_ac * ys / t.r_ac;
    const float g1x = static_cast<float>(d.dv_dr_ab * x1 / t.r_ab + ac_x);
    const float g1y = static_cast<float>(d.dv_dr_ab * y1 / t.r_ab + ac_y);
    const float g2x = static_cast<float>(d.dv_dr_bc * x2 / t.r_bc + ac_x);
    const float g2y = static_cast<float>(d.dv_dr_bc * y2 / t.r_bc + ac_y);
    three_atom_forces(t, c, g1x, g1y, g2x, g2y);
    advance_velocity(t, 0, 0, dt_sixth);
    advance_velocity(t, 0, 1, dt_sixth);
    advance_velocity(t, 1, 0, dt_sixth);
    advance_velocity(t, 1, 1, dt_sixth);
}

// Codes 0 and 1: only the A-B vector moves, in the x-y plane.
[[gnu::always_inline]] inline void two_atom_step(TrajectoryState& t, const StepConstants& c, float dt, float dt_sixth) {
    advance_position(t, 0, 0, dt, dt_sixth);
    advance_position(t, 0, 1, dt, dt_sixth);
    const double x1 = t.position[0][0], y1 = t.position[0][1];
    const double r = std::sqrt(x1 * x1 + y1 * y1);
    t.r_ab = r;
    const double e = StepExp{}(2.0 - r);
    const float f = static_cast<float>(-2.0 * two_atom_depth * (1.0 - e) * e);
    const float fx = static_cast<float>(f * x1 / r);
    const float fy = static_cast<float>(f * y1 / r);
    t.acceleration[0][0] = float_quotient(fx, c.mu_ab);
    t.acceleration[0][1] = float_quotient(fy, c.mu_ab);
    advance_velocity(t, 0, 0, dt_sixth);
    advance_velocity(t, 0, 1, dt_sixth);
}

#if defined(__SSE2__)
// The planar step with the x and y lines side by side in SSE2 registers:
// every lane does the scalar operation of its line, with the same
// roundings (the conversions to float are explicit), so the results are
// those of the scalar kernel above; the divider, which the divisions and
// square roots share, just has half as many to do. The accelerations are
// divided in single precision, four at a time (float_quotient).
namespace sse {

// The state during the loop, x and y of each bond in one register, every
// float held as the double it converts to exactly.
struct PlanarState {
    __m128d position[2], velocity[2], acceleration[2], previous_acceleration[2], step_velocity[2];
    double r_ab, r_bc, r_ac;
};

inline __m128d load_floats(const float* two) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(two))));
}
inline void store_floats(float* two, __m128d values) {
    _mm_storel_pi(reinterpret_cast<__m64*>(two), _mm_cvtpd_ps(values));
}
// Rounded to float, kept as a double.
inline __m128d rounded_to_float(__m128d values) { return _mm_cvtps_pd(_mm_cvtpd_ps(values)); }

inline PlanarState load_planar(const TrajectoryState& t) {
    PlanarState p;
    for (int i = 0; i < 2; ++i) {
        p.position[i] = load_floats(t.position[i]);
        p.velocity[i] = load_floats(t.velocity[i]);
        p.acceleration[i] = load_floats(t.acceleration[i]);
        p.previous_acceleration[i] = _mm_loadu_pd(t.previous_acceleration[i]);
        p.step_velocity[i] = _mm_loadu_pd(t.step_velocity[i]);
    }
    p.r_ab = t.r_ab;
    p.r_bc = t.r_bc;
    p.r_ac = t.r_ac;
    return p;
}

// Writes back what the step changes; the z components stay as they are.
inline void store_planar(const PlanarState& p, TrajectoryState& t) {
    for (int i = 0; i < 2; ++i) {
        store_floats(t.position[i], p.position[i]);
        store_floats(t.velocity[i], p.velocity[i]);
        store_floats(t.acceleration[i], p.acceleration[i]);
        _mm_storeu_pd(t.previous_acceleration[i], p.previous_acceleration[i]);
        _mm_storeu_pd(t.step_velocity[i], p.step_velocity[i]);
    }
    t.r_ab = p.r_ab;
    t.r_bc = p.r_bc;
    t.r_ac = p.r_ac;
}

// First half of the Beeman step for the x and y of bond i.
inline void advance_positions(PlanarState& p, int i, __m128d dt, __m128d dt_sixth) {
    const __m128d a = p.acceleration[i];
    p.step_velocity[i] =
        _mm_add_pd(p.velocity[i], _mm_mul_pd(dt_sixth, _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(4.0), a), p.previous_acceleration[i])));
    p.position[i] = rounded_to_float(_mm_add_pd(p.position[i], _mm_mul_pd(dt, p.step_velocity[i])));
    p.previous_acceleration[i] = a;
}

inline void advance_velocities(PlanarState& p, int i, __m128d dt_sixth) {
    const __m128d sum = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(2.0), p.acceleration[i]), p.previous_acceleration[i]);
    p.velocity[i] = rounded_to_float(_mm_add_pd(p.step_velocity[i], _mm_mul_pd(dt_sixth, sum)));
}

// x*x + y*y of a vector, in that order, in the low lane.
inline __m128d length_squared(__m128d v) {
    const __m128d squares = _mm_mul_pd(v, v);
    return _mm_add_sd(squares, _mm_unpackhi_pd(squares, squares));
}

// (dv * v) / r for both lines, rounded as the scalar expression rounds it.
inline __m128d gradient_terms(double dv, __m128d v, double r) {
    return _mm_div_pd(_mm_mul_pd(_mm_set1_pd(dv), v), _mm_set1_pd(r));
}

}  // namespace sse

[[gnu::always_inline]] inline void planar_step_sse(sse::PlanarState& p, const StepConstants& c, float dt, float dt_sixth) {
    const __m128d dt2 = _mm_set1_pd(dt), sixth2 = _mm_set1_pd(dt_sixth);
    sse::advance_positions(p, 0, dt2, sixth2);
    sse::advance_positions(p, 1, dt2, sixth2);
    const __m128d q1 = p.position[0], q2 = p.position[1];
    const __m128d qs = _mm_add_pd(q1, q2);
    const __m128d r_ab_bc = _mm_sqrt_pd(_mm_unpacklo_pd(sse::length_squared(q1), sse::length_squared(q2)));
    p.r_ab = _mm_cvtsd_f64(r_ab_bc);
    p.r_bc = _mm_cvtsd_f64(_mm_unpackhi_pd(r_ab_bc, r_ab_bc));
    const __m128d squared_ac = sse::length_squared(qs);
    p.r_ac = _mm_cvtsd_f64(_mm_sqrt_sd(squared_ac, squared_ac));
    const SurfaceDerivatives d = derivatives_from(c.surface, surface_exponentials(c.surface, p.r_ab, p.r_bc, p.r_ac, StepExp{}));
    const __m128d ac = sse::gradient_terms(d.dv_dr_ac, qs, p.r_ac);
    const __m128d g1 = sse::rounded_to_float(_mm_add_pd(sse::gradient_terms(d.dv_dr_ab, q1, p.r_ab), ac));
    const __m128d g2 = sse::rounded_to_float(_mm_add_pd(sse::gradient_terms(d.dv_dr_bc, q2, p.r_bc), ac));
    const __m128 f1 = _mm_cvtpd_ps(_mm_sub_pd(_mm_mul_pd(_mm_set1_pd(c.share_ab), g2), g1));
    const __m128 f2 = _mm_cvtpd_ps(_mm_sub_pd(_mm_mul_pd(_mm_set1_pd(c.share_bc), g1), g2));
    const __m128 a = _mm_div_ps(_mm_movelh_ps(f1, f2), _mm_setr_ps(c.mu_ab, c.mu_ab, c.mu_bc, c.mu_bc));
    p.acceleration[0] = _mm_cvtps_pd(a);
    p.acceleration[1] = _mm_cvtps_pd(_mm_movehl_ps(a, a));
    sse::advance_velocities(p, 0, sixth2);
    sse::advance_velocities(p, 1, sixth2);
}

#endif

// The kernels as the run loop uses them: the state the step works on
// during the loop, taken from the trajectory record and written back to it
// (before anything else reads the record, and at the end), and the step.
template <void (*step_on_record)(TrajectoryState&, const StepConstants&, float, float)>
struct RecordKernel {
    using State = TrajectoryState;
    static State load(const TrajectoryState& t) { return t; }
    static void store(const State& state, TrajectoryState& t) { t = state; }
    [[gnu::always_inline]] static void step(State& state, const StepConstants& c, float dt, float dt_sixth) {
        step_on_record(state, c, dt, dt_sixth);
    }
};

using CollinearKernel = RecordKernel<collinear_step>;
using TwoAtomKernel = RecordKernel<two_atom_step>;

#if defined(__SSE2__)
struct PlanarKernel {
    using State = sse::PlanarState;
    static State load(const TrajectoryState& t) { return sse::load_planar(t); }
    static void store(const State& state, TrajectoryState& t) { sse::store_planar(state, t); }
    [[gnu::always_inline]] static void step(State& state, const StepConstants& c, float dt, float dt_sixth) {
        planar_step_sse(state, c, dt, dt_sixth);
    }
};
#else
using PlanarKernel = RecordKernel<planar_step>;
#endif

}  // namespace zx::lean
