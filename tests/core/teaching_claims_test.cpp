// What the help pages and the commentary tell the student a series shows,
// checked against the series themselves: which trajectories react on which
// surface, and where the threshold of the reaction lies. A change of the
// physics that makes one of these texts untrue fails here.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/batch_series.h"
#include "core/scan.h"
#include "fixture.h"

namespace zx::test {
namespace {

// The outcome of every trajectory of the series, 1 reactive and 0 not.
std::string outcomes(int32_t code, int transition_state) {
    BatchOptions choice;
    choice.has_transition_state = true;
    choice.transition_state = transition_state;
    Simulation s;
    set_up_case(s, code, &choice);
    std::string shown;
    for (const TrajectoryRecord& r : run_series_in_loop(s)) shown += r.reactive ? '1' : '0';
    return shown;
}

struct OutcomeClaim {
    const char* name;
    int32_t code;
    int transition_state;
    const char* outcomes;   // trajectory 1 first
};

void PrintTo(const OutcomeClaim& claim, std::ostream* os) { *os << claim.name; }

class OutcomesAsTheTextsSay : public ::testing::TestWithParam<OutcomeClaim> {};

TEST_P(OutcomesAsTheTextsSay, TrajectoryByTrajectory) {
    const OutcomeClaim& claim = GetParam();
    EXPECT_EQ(outcomes(claim.code, claim.transition_state), claim.outcomes);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, OutcomesAsTheTextsSay,
    ::testing::Values(
        // A+B==>AB: none of the 70 pairs is captured.
        OutcomeClaim{"association_none_captured", 0, 50, "0000000000000000000000000000000000000000000000000000000000000000000000"},
        // AB==>A+B: the pairs up to +2.0 stay bound, only the last dissociates.
        OutcomeClaim{"dissociation_only_the_last", 1, 50, "111111111110"},
        // Vary Incident Energy, Optimize: a threshold at 13.90 in the middle
        // position only; off the middle all ten react.
        OutcomeClaim{"optimized_threshold_in_the_middle", 3, 50, "0000000111"},
        OutcomeClaim{"optimized_all_at_early", 3, 0, "1111111111"},
        OutcomeClaim{"optimized_all_one_step_early", 3, 25, "1111111111"},
        OutcomeClaim{"optimized_all_one_step_late", 3, 75, "1111111111"},
        OutcomeClaim{"optimized_all_at_late", 3, 100, "1111111111"},
        // Energy into translation and vibration: the same six at Early and
        // at Late (up to 42 % vibration), the second to the fourth in the middle.
        OutcomeClaim{"split_first_six_at_early", 5, 0, "111111000000"},
        OutcomeClaim{"split_first_six_at_late", 5, 100, "111111000000"},
        OutcomeClaim{"split_three_in_the_middle", 5, 50, "011100000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where Vary Incident Energy, Optimize shows no threshold, Fix The Energy
// finds it, as the help says: no reaction of 2001 just above the barrier,
// a share of them a little higher (the scan with --seed 1 that the help
// names).
TEST(ThresholdAsTheHelpSays, FixTheEnergyFindsItOffTheMiddle) {
    struct Row {
        const char* name;
        int transition_state;
        double none_at, some_at;
        double low_share, high_share;   // of the trajectories at `some_at`
    };
    const Row rows[] = {{"early", 0, 10.5, 11.0, 0.15, 0.25},
                        {"late", 100, 10.5, 11.0, 0.05, 0.11},
                        {"one_step_early", 25, 12.75, 13.25, 0.07, 0.14}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScanPlan plan;
        plan.case_code = 7;
        plan.transition_states = {row.transition_state};
        plan.energies = {row.none_at, row.some_at};
        plan.seed = 1;
        const ScanCounts counts = run_scan(plan, ScanShard{}, 2);
        ASSERT_EQ(counts.reactive.size(), 2u);
        EXPECT_EQ(counts.reactive[0], 0);
        const double share = double(counts.reactive[1]) / double(counts.trajectories[1]);
        EXPECT_GT(share, row.low_share);
        EXPECT_LT(share, row.high_share);
    }
}

}  // namespace
}  // namespace zx::test
