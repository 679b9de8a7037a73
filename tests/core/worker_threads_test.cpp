// A system that refuses threads (ulimit -u; here the limit of
// core/worker_threads.h, since the tests may run as root, whom the system's
// limit does not hold): a parallel series and a scan do their work on the
// threads that could be made, the calling thread among them, with the
// results of one thread, and say how many worked.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/batch_series.h"
#include "core/scan.h"
#include "core/worker_threads.h"
#include "fixture.h"

namespace zx::test {
namespace {

struct RefusedRow {
    const char* name;
    int threads_asked;
    int threads_allowed;  // more than the calling thread
    bool watched;         // a scan with a progress report, where the calling thread only watches
};

void PrintTo(const RefusedRow& row, std::ostream* os) { *os << row.name; }

class ThreadsRefused : public ::testing::TestWithParam<RefusedRow> {
protected:
    void TearDown() override { limit_worker_threads(-1); }
};

class SeriesThreadsRefused : public ThreadsRefused {};

TEST_P(SeriesThreadsRefused, RunsOnTheThreadsMade) {
    const RefusedRow& row = GetParam();
    Simulation a, b;
    set_up_case(a, 22);
    set_up_case(b, 22);
    const std::vector<TrajectoryRecord> one = run_series_in_parallel(a, 1);
    limit_worker_threads(row.threads_allowed);
    int used = 0;
    const std::vector<TrajectoryRecord> many = run_series_in_parallel(b, row.threads_asked, {}, &used);
    EXPECT_EQ(used, row.threads_allowed + 1);
    ASSERT_EQ(many.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) {
        ASSERT_EQ(many[i].steps, one[i].steps) << i;
        ASSERT_EQ(std::memcmp(&many[i].final_r_ab, &one[i].final_r_ab, sizeof(double)), 0) << i;
    }
    EXPECT_EQ(b.run.reactive_count, a.run.reactive_count);
}

class ScanThreadsRefused : public ThreadsRefused {};

TEST_P(ScanThreadsRefused, RunsOnTheThreadsMade) {
    const RefusedRow& row = GetParam();
    ScanPlan plan;
    plan.energies = {20.0, 25.0};
    plan.impact_parameters = {0.0, 1.0};
    plan.trajectories = 200;  // 100 parts of 8 trajectories: work for 64 threads
    plan.seed = 3;
    const ScanCounts one = run_scan(plan, ScanShard{}, 1);
    limit_worker_threads(row.threads_allowed);
    int reports = 0;
    const ScanProgressReport report = [&](const ScanProgress&) { ++reports; };
    const ScanCounts many = run_scan(plan, ScanShard{}, row.threads_asked, row.watched ? report : ScanProgressReport{});
    EXPECT_EQ(many.reactive, one.reactive);
    EXPECT_EQ(many.trajectories, one.trajectories);
    // Watched, the calling thread works only when no other thread could be made.
    const int expected = row.watched ? std::max(row.threads_allowed, 1) : row.threads_allowed + 1;
    EXPECT_EQ(many.threads_used, expected);
    EXPECT_EQ(many.threads_wanted, row.threads_asked);
    if (row.watched) {
        EXPECT_GE(reports, 1);
    }
}

const RefusedRow none_made{"none_made", 64, 0, false}, a_few_made{"a_few_made", 64, 3, false};

// A series has no progress report: its calling thread always works.
INSTANTIATE_TEST_SUITE_P(Limits, SeriesThreadsRefused, ::testing::Values(none_made, a_few_made),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Limits, ScanThreadsRefused,
                         ::testing::Values(none_made, a_few_made, RefusedRow{"none_made_while_watched", 64, 0, true},
                                           RefusedRow{"a_few_made_while_watched", 64, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx::test
