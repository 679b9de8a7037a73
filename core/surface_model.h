// The terms of the three-atom surface shared by the surface procedures and
// the run loop's own copy of the step (core/lean_step.h), so that both
// evaluate the very same expressions in the same order.
#pragma once

#include <cmath>

#include "core/records.h"

namespace zx {

struct SurfaceExponentials {
    double ab, bc, ac, indirect;
};

// The partial derivatives dV/dr_ab, dV/dr_bc, dV/dr_ac (the direct A-C term
// enters only through r_ac).
struct SurfaceDerivatives {
    double dv_dr_ab, dv_dr_bc, dv_dr_ac;
};

struct StandardExp {
    double operator()(double x) const { return std::exp(x); }
};

// `exp_of` is the exponential: std::exp, or the step loop's, which gives
// the same bits (core/step_exp.h).
template <class Exp = StandardExp>
inline SurfaceExponentials surface_exponentials(const SurfaceParameters& p, double r_ab, double r_bc, double r_ac,
                                                Exp exp_of = {}) {
    SurfaceExponentials e;
    e.ab = exp_of(p.ab_equilibrium_distance - r_ab);
    e.bc = exp_of(p.bc_equilibrium_distance - r_bc);
    e.ac = exp_of(p.ac_potential_distance - r_ac);
    e.indirect = exp_of(p.ac_potential_distance - p.indirect_ab_scale * r_ab - p.indirect_bc_scale * r_bc);
    return e;
}

inline SurfaceDerivatives derivatives_from(const SurfaceParameters& p, const SurfaceExponentials& e) {
    SurfaceDerivatives d;
    d.dv_dr_ab = 2.0 * p.ab_well_depth * (1.0 - e.ab) * e.ab - p.indirect_ab_scale * p.indirect_ac_repulsion * e.indirect;
    d.dv_dr_bc = 2.0 * p.bc_well_depth * (1.0 - e.bc) * e.bc - p.indirect_bc_scale * p.indirect_ac_repulsion * e.indirect;
    d.dv_dr_ac = -p.direct_ac_repulsion * e.ac;
    return d;
}

// Depth (kcal/mole) and equilibrium distance of the two-atom Morse well; range 1.
constexpr double two_atom_depth = 10.0;
constexpr double two_atom_equilibrium_distance = 2.0;

}  // namespace zx
