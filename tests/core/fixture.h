// A Simulation set up as the program sets one up for a series, for the tests.
#pragma once

#include "core/batch_options.h"
#include "core/integrator.h"
#include "core/records.h"
#include "core/run_cases.h"
#include "core/series.h"

namespace zx::test {

// Series set-up for a case, as after the choosers with their defaults (or
// the given typed energy / impact parameter / scroll position).
inline void set_up_case(Simulation& s, int32_t code, const BatchOptions* typed = nullptr) {
    simulation_defaults(s);
    seed_random(s.random, 12345);
    SpeedControl unused;  // the series' stop flag, which no command reaches here
    reset_series_defaults(s, unused);
    BatchOptions options;
    if (typed) options = *typed;
    options.case_code = code;
    apply_batch_choice(s, options);
    complete_series_setup(s);
}

// The set-up plus prepare_series and the time step, ready for trajectory 1.
inline void start_case(Simulation& s, int32_t code, const BatchOptions* typed = nullptr) {
    set_up_case(s, code, typed);
    prepare_series(s, code);
    SpeedControl unused;
    start_series_clock(s, unused);
}

// A speed control with the given step and no pending change or stop.
struct QuietSpeed {
    SpeedControl speed;
    explicit QuietSpeed(float step) {
        speed.time_step = step;
        speed.time_step_changed = false;
        speed.stop_requested = false;
    }
};

}  // namespace zx::test
