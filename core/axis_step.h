// The step between the marks of an axis: 1, 2 or 5 times a power of ten.
#pragma once

#include <cmath>

namespace zx {

// The smallest of 1, 2, 5 and 10 times the power of ten at or below `rough`
// that is not smaller than `rough` (a positive, finite step), `rough` being
// compared against each candidate times `slack` (1 for none).
inline double one_two_five_step(double rough, double slack) {
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (rough <= m * decade * slack) return m * decade;
    return 10.0 * decade;
}

}  // namespace zx
