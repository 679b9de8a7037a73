// The distances between the atoms from the bond vectors q1 (A-B) and q2
// (B-C): only the x and y components enter, each widened to double, and
// A-C is the length of q1 + q2.
#pragma once

#include <cmath>

#include "core/records.h"

namespace zx {

inline double bond_length(double x, double y) { return std::sqrt(x * x + y * y); }

// The length of one bond vector of the record (0: A-B, 1: B-C).
inline double bond_length(const TrajectoryState& t, int bond) {
    return bond_length(t.position[bond][0], t.position[bond][1]);
}

struct AtomDistances {
    double r_ab, r_bc, r_ac;
};

inline AtomDistances atom_distances(double x1, double y1, double x2, double y2) {
    return AtomDistances{bond_length(x1, y1), bond_length(x2, y2), bond_length(x1 + x2, y1 + y2)};
}

inline AtomDistances atom_distances(const TrajectoryState& t) {
    return atom_distances(t.position[0][0], t.position[0][1], t.position[1][0], t.position[1][1]);
}

}  // namespace zx
