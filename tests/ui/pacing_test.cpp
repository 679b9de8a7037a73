// How long a trajectory takes to watch at the starting speed, computed from
// the pacing plan, the step budget and the steps each trajectory really
// takes (the series run here without drawing, so nothing is timed).
#include <gtest/gtest.h>

#include "core/batch_options.h"
#include "core/batch_series.h"
#include "core/case_table.h"
#include "core/series_hooks.h"
#include "core/integrator.h"
#include "core/random.h"
#include "core/records.h"
#include "core/run_cases.h"
#include "core/series.h"
#include "ui/pacing.h"

namespace zx::test {
namespace {

struct CaseRow {
    const char* name;
    int32_t case_code;
    double shortest, longest;   // the bounds for every trajectory, seconds
};

const CaseRow case_rows[] = {
    {"association", 0, 1.0, 8.0},      {"dissociation", 1, 1.0, 8.0},
    {"random", 2, 1.0, 8.0},           {"energy_optimized", 3, 1.0, 8.0},
    {"timing", 4, 3.0, 5.5},           {"energy_split", 5, 1.0, 8.0},
    {"mass_of_a", 6, 1.0, 8.0},        {"fixed_energy", 7, 1.0, 8.0},
    {"energy_not_optimized", 8, 1.0, 8.0}, {"impact_parameter", 20, 1.0, 8.0},
    {"angle", 21, 1.0, 8.0},           {"probability", 22, 1.0, 8.0},
};

// The series set up as after the choosers, with the chooser's defaults.
Simulation series_of(int32_t case_code) {
    Simulation s{};
    simulation_defaults(s);
    seed_random(s.random, 1);
    SpeedControl unused;
    reset_series_defaults(s, unused);
    BatchOptions options;
    options.case_code = case_code;
    apply_batch_choice(s, options);
    complete_series_setup(s);
    return s;
}

int plot_interval_of(int32_t case_code) { return case_row(case_code).plot_interval; }

// A trajectory that runs its whole step budget: 75 s for a bound AB==>A+B
// pair before, now at most 8 s for every case.
TEST(Pacing, LongestTrajectoryOfEveryCaseTakesOneToEightSeconds) {
    for (const CaseRow& row : case_rows) {
        Simulation s = series_of(row.case_code);
        prepare_series(s, row.case_code);
        const float budget = compute_step_budget(row.case_code, s.collision.time_scale);
        const int interval = plot_interval_of(row.case_code);
        const PacingPlan plan = pacing_plan(row.case_code, budget, interval);
        const double longest = trajectory_seconds(plan, static_cast<int32_t>(budget), interval);
        EXPECT_GE(longest, 1.0) << row.name;
        EXPECT_LE(longest, 8.0) << row.name;
    }
}

// Every trajectory of each series as it really runs (seed 1, symmetric
// surface): 1 to 8 s, the timing case 3 to 5.5 s but for its last
// trajectory, which starts beyond the distance limit and ends at its first
// step (held for the shortest time).
TEST(Pacing, EveryTrajectoryOfEverySeriesTakesOneToEightSeconds) {
    for (const CaseRow& row : case_rows) {
        Simulation s = series_of(row.case_code);
        const std::vector<TrajectoryRecord> records = run_series_in_loop(s);
        ASSERT_FALSE(records.empty()) << row.name;
        const PacingPlan plan = pacing_plan(row.case_code, s.loop.step_budget, s.loop.plot_interval);
        for (const TrajectoryRecord& r : records) {
            const double seconds = trajectory_seconds(plan, r.steps, s.loop.plot_interval);
            const bool first_step_only = r.steps == 1;
            EXPECT_GE(seconds, first_step_only ? 1.0 : row.shortest) << row.name << " trajectory " << r.trajectory;
            EXPECT_LE(seconds, first_step_only ? 1.0 : row.longest) << row.name << " trajectory " << r.trajectory;
        }
    }
}

// The samples come at an even rate up to the knee and never slower after
// it, so a drawing is never held back by the speed-up.
TEST(Pacing, SamplesComeNoSlowerAfterTheKnee) {
    for (const CaseRow& row : case_rows) {
        Simulation s = series_of(row.case_code);
        prepare_series(s, row.case_code);
        const int interval = plot_interval_of(row.case_code);
        const PacingPlan plan =
            pacing_plan(row.case_code, compute_step_budget(row.case_code, s.collision.time_scale), interval);
        const double first_gap = sample_seconds(plan, 1) - sample_seconds(plan, 0);
        EXPECT_DOUBLE_EQ(sample_seconds(plan, 0), 0.0) << row.name;
        for (int64_t k : {int64_t(1), int64_t(1000), int64_t(2199), int64_t(2200), int64_t(2201), int64_t(9999)}) {
            const double gap = sample_seconds(plan, k + 1) - sample_seconds(plan, k);
            EXPECT_GT(gap, 0.0) << row.name << " sample " << k;
            EXPECT_LE(gap, first_gap * (1 + 1e-9)) << row.name << " sample " << k;
        }
    }
}

}  // namespace
}  // namespace zx::test
