// The exponential of the step loop (core/lean_step.h).
//
// glibc's exp is a wrapper round the exponential itself that sets errno
// after an overflow or underflow; glibc exports the exponential alone too,
// under its older name __exp_finite (kept for the programs built against
// it). The step needs no errno (its arguments stay far from overflow, and
// series.cpp is built with -fno-math-errno), so where the build found that
// name, and found it equal to exp to the bit, the step calls it: the same
// function without the wrapper's call and tests, a quarter less time for
// the four exponentials of a step. Elsewhere it is std::exp.
#pragma once

#include <cmath>

#if defined(ZENTRAX_EXP_WITHOUT_WRAPPER)
extern "C" double zentrax_exp_without_wrapper(double) noexcept;
__asm__(".symver zentrax_exp_without_wrapper,__exp_finite@GLIBC_2.15");
#endif

namespace zx::lean {

struct StepExp {
    double operator()(double x) const {
#if defined(ZENTRAX_EXP_WITHOUT_WRAPPER)
        return zentrax_exp_without_wrapper(x);
#else
        return std::exp(x);
#endif
    }
};

}  // namespace zx::lean
