// Trajectories integrated side by side against each one integrated alone:
// the same record to the bit, with the stop and speed tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/side_by_side.h"
#include "fixture.h"

namespace zx::test {
namespace {

// The first `count` trajectories of a series, each prepared in series
// order as the parallel series prepares them.
std::vector<Simulation> prepared_trajectories(int32_t code, int count) {
    Simulation s;
    start_case(s, code);
    s.loop.plotting = false;
    std::vector<Simulation> jobs;
    for (int n = 0; n < count && n < s.run.trajectory_count; ++n) {
        start_trajectory(s);
        jobs.push_back(s);
        s.run.trajectory_index += 1;
    }
    return jobs;
}

// A source over a list: hands the trajectories out in order and notes the
// order they come back in; `on_return` may act on the speed control then.
struct TrajectoryList {
    std::vector<Simulation>& jobs;
    size_t next = 0;
    std::vector<size_t> returned = {};
    void (*on_return)(TrajectoryList&, Simulation&) = nullptr;
    SpeedControl* speed = nullptr;
};

Simulation* hand_out(void* context) {
    TrajectoryList& list = *static_cast<TrajectoryList*>(context);
    return list.next < list.jobs.size() ? &list.jobs[list.next++] : nullptr;
}

void take_back(void* context, Simulation& s) {
    TrajectoryList& list = *static_cast<TrajectoryList*>(context);
    list.returned.push_back(static_cast<size_t>(&s - list.jobs.data()));
    if (list.on_return) list.on_return(list, s);
}

// Integrates the list side by side; every trajectory comes back once.
void integrate_list(TrajectoryList& list, SpeedControl& speed) {
    list.speed = &speed;
    integrate_side_by_side(speed, TrajectorySource{&list, hand_out, take_back});
    std::vector<size_t> sorted = list.returned;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted.size(), list.jobs.size());
    for (size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], i);
}

void expect_same_ending(const Simulation& got, const Simulation& alone, size_t i) {
    EXPECT_EQ(got.loop.steps_taken, alone.loop.steps_taken) << "trajectory " << i + 1;
    EXPECT_EQ(first_difference(got.trajectory, alone.trajectory), "") << "trajectory " << i + 1;
    EXPECT_TRUE(same_bits(got.loop.energy_drift, alone.loop.energy_drift)) << "trajectory " << i + 1;
    EXPECT_EQ(got.loop.local_time_step, alone.loop.local_time_step) << "trajectory " << i + 1;
}

// Trajectories that cannot go side by side among those that can.
void track_energy_of_the_third(std::vector<Simulation>& jobs) {
    jobs[2].loop.energy_tracking = EnergyTracking::drift;
}
void a_two_atom_one_fourth(std::vector<Simulation>& jobs) { jobs[3] = prepared_trajectories(0, 1)[0]; }
void lift_the_second_off_the_axis(std::vector<Simulation>& jobs) { jobs[1].trajectory.velocity[0][2] = 1e-3f; }

struct SideRow {
    const char* name;
    int32_t code;
    int count;
    void (*alter)(std::vector<Simulation>&);
};

void PrintTo(const SideRow& row, std::ostream* os) { *os << row.name; }

class SideBySide : public ::testing::TestWithParam<SideRow> {};

// Lanes that end at different steps are refilled from the list, and the
// trajectories that do not fit are integrated alone in between.
TEST_P(SideBySide, EachEndsAsItWouldAlone) {
    const SideRow& row = GetParam();
    std::vector<Simulation> jobs = prepared_trajectories(row.code, row.count);
    ASSERT_EQ(jobs.size(), size_t(row.count));
    if (row.alter) row.alter(jobs);
    std::vector<Simulation> alone = jobs;
    for (Simulation& s : alone) {
        QuietSpeed quiet(s.loop.initial_time_step);
        integrate_trajectory(s, quiet.speed, nullptr);
    }
    QuietSpeed quiet(jobs[0].loop.initial_time_step);
    TrajectoryList list{jobs};
    integrate_list(list, quiet.speed);
    for (size_t i = 0; i < jobs.size(); ++i) expect_same_ending(jobs[i], alone[i], i);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SideBySide,
    ::testing::Values(SideRow{"a_plus_b_in_four_lanes", 0, 9, nullptr}, SideRow{"dissociation_budget", 1, 5, nullptr},
                      SideRow{"random_collinear", 2, 7, nullptr}, SideRow{"energy_changes", 3, 10, nullptr},
                      SideRow{"mass_changes", 6, 12, nullptr}, SideRow{"impact", 20, 12, nullptr},
                      SideRow{"angle", 21, 5, nullptr}, SideRow{"probability", 22, 25, nullptr},
                      SideRow{"one_tracking_its_energy", 20, 6, track_energy_of_the_third},
                      SideRow{"one_of_another_motion", 3, 6, a_two_atom_one_fourth},
                      SideRow{"one_off_the_axis", 5, 6, lift_the_second_off_the_axis}),
    [](const auto& info) { return std::string(info.param.name); });

void stop_at_first_return(TrajectoryList& list, Simulation&) {
    if (list.returned.size() == 1) list.speed->stop_requested = true;
}

// A stop ends the trajectory beside the one that ended where it is, and
// those that follow take no step.
TEST(SideBySideStop, EndsTheOthersWhereTheyAre) {
    std::vector<Simulation> jobs = prepared_trajectories(20, 5);
    const std::vector<Simulation> prepared = jobs;
    QuietSpeed quiet(jobs[0].loop.initial_time_step);
    TrajectoryList list{jobs};
    list.on_return = stop_at_first_return;
    integrate_list(list, quiet.speed);

    const size_t first = list.returned[0], beside = 1 - first;
    const int32_t steps = jobs[first].loop.steps_taken;
    ASSERT_GT(steps, 100);
    ASSERT_LT(steps, jobs[beside].loop.step_budget);
    // As alone with a budget of that many steps.
    Simulation alone = prepared[beside];
    alone.loop.step_budget = steps;
    QuietSpeed unstopped(alone.loop.initial_time_step);
    integrate_trajectory(alone, unstopped.speed, nullptr);
    EXPECT_EQ(jobs[beside].loop.steps_taken, steps);
    EXPECT_EQ(first_difference(jobs[beside].trajectory, alone.trajectory), "");
    for (size_t i = 2; i < jobs.size(); ++i) {
        EXPECT_EQ(jobs[i].loop.steps_taken, 0) << i;
        EXPECT_EQ(first_difference(jobs[i].trajectory, prepared[i].trajectory), "") << i;
    }
}

// A time step changed before the first step reaches every trajectory then
// in the lanes after its first step, as it reaches one alone; those that
// come later find it taken.
TEST(SideBySideSpeed, ChangedStepReachesEveryTrajectoryInTheLanes) {
    std::vector<Simulation> jobs = prepared_trajectories(0, 6);
    const float initial = jobs[0].loop.initial_time_step, halved = initial / 2.0f;
    auto changed = [&](SpeedControl& speed) {
        speed.time_step = halved;
        speed.time_step_changed = true;
        speed.stop_requested = false;
    };
    std::vector<Simulation> alone = jobs;
    for (size_t i = 0; i < alone.size(); ++i) {
        QuietSpeed speed(initial);
        if (i < size_t(most_trajectories_side_by_side)) changed(speed.speed);
        integrate_trajectory(alone[i], speed.speed, nullptr);
    }
    QuietSpeed speed(initial);
    changed(speed.speed);
    TrajectoryList list{jobs};
    integrate_list(list, speed.speed);
    EXPECT_FALSE(speed.speed.time_step_changed.load());
    for (size_t i = 0; i < jobs.size(); ++i) {
        expect_same_ending(jobs[i], alone[i], i);
        EXPECT_EQ(jobs[i].loop.local_time_step, i < size_t(most_trajectories_side_by_side) ? halved : initial) << i;
    }
}

}  // namespace
}  // namespace zx::test
