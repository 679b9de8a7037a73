// How long a test waits for something to happen. A sanitizer build runs many
// times slower and CI's machine may be small and busy, so every wait for a
// condition is multiplied by one factor, ZENTRAX_TEST_TIME_FACTOR (1 when
// unset), which the sanitizer stages of CI raise. Header-only, so that every
// test executable can use it without linking the test support library.
#pragma once

#include <cstdlib>

namespace zx::test {

inline double time_factor() {
    static const double factor = [] {
        const char* text = std::getenv("ZENTRAX_TEST_TIME_FACTOR");
        const double value = text != nullptr ? std::strtod(text, nullptr) : 1.0;
        return value >= 1.0 && value <= 1000.0 ? value : 1.0;
    }();
    return factor;
}

// `ms` stretched by the factor.
inline int scaled_ms(int ms) { return static_cast<int>(ms * time_factor()); }

}  // namespace zx::test
