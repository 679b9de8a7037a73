// From the surface's derivatives to the forces on the two bond vectors,
// written once for the general accelerations (core/surface.cpp) and the
// step loop's kernels (core/lean_step.h, core/planar_step_sse.h).
//
// The gradient of V on each bond vector is
//   g1 = dV/dr_ab q1/r_ab + dV/dr_ac (q1 + q2)/r_ac,
//   g2 = dV/dr_bc q2/r_bc + dV/dr_ac (q1 + q2)/r_ac,
// each rounded to float; since B is shared by both bonds each feels a share
// mu/m_B of the other's: F1 = (mu_AB/m_B) g2 - g1, F2 = (mu_BC/m_B) g1 - g2,
// rounded to float, and the accelerations are F1/mu_AB and F2/mu_BC.
#pragma once

#include "core/bond_lengths.h"
#include "core/records.h"
#include "core/surface_model.h"

namespace zx {

// What the forces take from the masses.
struct BondMasses {
    float mu_ab, mu_bc;          // the reduced masses of the two bonds
    double share_ab, share_bc;   // mu / m_B: the share of the other bond's force
};

inline BondMasses bond_masses(const CollisionSetup& c) {
    BondMasses m;
    m.mu_ab = c.reduced_mass[0];
    m.mu_bc = c.reduced_mass[1];
    m.share_ab = m.mu_ab / c.mass_b;
    m.share_bc = m.mu_bc / c.mass_b;
    return m;
}

// A value rounded to float and widened again (the SSE kernel has its own
// for its pairs of lines).
inline double rounded_to_float(double v) { return static_cast<float>(v); }

// A float divided by a float in double precision and rounded to float:
// that is the float quotient exactly (double rounding is harmless when
// the wider format has at least 2p + 2 bits, and 53 >= 2 * 24 + 2), and
// the single-precision division is the shorter one.
inline float float_quotient(float numerator, float denominator) { return numerator / denominator; }

// The forces F1, F2 along one line (the x components, or the y ones, as
// `V`: see core/beeman.h), before their rounding to float.
template <class V>
struct LineForces {
    V on_ab, on_bc;
};

template <class V>
[[gnu::always_inline]] inline LineForces<V> three_atom_line_forces(const SurfaceDerivatives& d, const AtomDistances& r,
                                                                   V q1, V q2, V qs, const BondMasses& m) {
    const V ac = V(d.dv_dr_ac) * qs / V(r.r_ac);
    const V g1 = rounded_to_float(V(d.dv_dr_ab) * q1 / V(r.r_ab) + ac);
    const V g2 = rounded_to_float(V(d.dv_dr_bc) * q2 / V(r.r_bc) + ac);
    return LineForces<V>{V(m.share_ab) * g2 - g1, V(m.share_bc) * g1 - g2};
}

// The two-atom reactions' force on the A-B vector (x, y) at its length r.
struct PlaneForce {
    float x, y;
};

template <class Exp = StandardExp>
[[gnu::always_inline]] inline PlaneForce two_atom_force(double x1, double y1, double r, Exp exp_of = {}) {
    const float f = TwoAtomWell::force(r, exp_of);
    return PlaneForce{static_cast<float>(f * x1 / r), static_cast<float>(f * y1 / r)};
}

}  // namespace zx
