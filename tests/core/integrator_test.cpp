// Time step, Beeman steps, end tests, outcome, and two checks of the
// physics: energy conservation and time reversal.
#include <gtest/gtest.h>

#include <cmath>

#include "core/integrator.h"
#include "core/surface.h"
#include "fixture.h"

namespace zx::test {
namespace {


// The step scales linearly with its factor, and the budget shrinks by the same factor, so the
// simulated time covered stays equal: 50000 steps of 0.00091577 and 5000 steps of 0.0091577 both
// span about 45.8 time units. Case 1 gets three times the budget of case 4 at the same scale.
TEST(TimeStep, DefaultMassesAndTimeScales) {
    Simulation s;
    set_up_case(s, 4);
    EXPECT_NEAR(compute_time_step(s, 1.0), 0.00091577f, 5e-9);
    EXPECT_NEAR(compute_time_step(s, 10.0), 0.0091577f, 5e-8);
    struct Row { int32_t code; double scale; float budget; };
    for (const Row& r : {Row{1, 1.0, 150000.0f}, Row{4, 1.0, 50000.0f}, Row{22, 10.0, 5000.0f}, Row{7, 10.0, 5000.0f}})
        EXPECT_EQ(compute_step_budget(r.code, r.scale), r.budget) << "code " << r.code;
}

TEST(Reset, PutsTheStartState) {
    Simulation s;
    set_up_case(s, 22);
    // Fields are dirtied in both rows and in several components, so that the zeros checked below
    // must come from reset_trajectory and not from the set-up.
    s.trajectory.position[1][1] = 3.0f;
    s.trajectory.velocity[0][1] = 2.0f;
    s.trajectory.acceleration[1][0] = 1.0f;
    s.trajectory.previous_acceleration[0][0] = 1.0;
    s.trajectory.time = s.trajectory.previous_time = 5.0;
    s.trajectory.r_bc = 2.0;
    reset_trajectory(s);
    const TrajectoryState& t = s.trajectory;
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) {
            // A starts 10 from B along x; every other component of both rows is zero.
            EXPECT_EQ(t.position[i][k], i == 0 && k == 0 ? 10.0f : 0.0f);
            EXPECT_EQ(t.velocity[i][k], 0.0f);
            EXPECT_EQ(t.acceleration[i][k], 0.0f);
            EXPECT_EQ(t.previous_acceleration[i][k], 0.0);
        }
    EXPECT_EQ(t.time, 0.0);
    EXPECT_EQ(t.previous_time, 0.0);
    EXPECT_EQ(t.r_bc, 0.0);
}

// The first step moves with the initial velocity alone; the velocity then
// changes by 2 a(dt) dt/6 only.
TEST(BeemanStep, FirstStepOfATrajectory) {
    // The reset after start_case clears both stored accelerations, which is what leaves the
    // velocity as the only term in the first position update. With dt 0.00091577 the A-B distance
    // goes from 10 to about 9.9966.
    Simulation s;
    start_case(s, 4);
    reset_trajectory(s);
    TrajectoryState& t = s.trajectory;
    t.position[1][0] = 2.5f;
    t.velocity[0][0] = -3.7f;
    const float dt = s.loop.local_time_step, sixth = s.loop.time_step_sixth;
    beeman_step(s, dt, sixth);
    // Exact equality holds only if the step works in double and rounds to float once, at the
    // store; the double() casts here copy that order. Rounding an intermediate product to float
    // could change the last bit.
    EXPECT_EQ(t.position[0][0], static_cast<float>(10.0f + dt * double(-3.7f)));
    EXPECT_EQ(t.position[1][0], 2.5f);
    EXPECT_EQ(t.velocity[0][0], static_cast<float>(double(-3.7f) + sixth * 2.0 * t.acceleration[0][0]));
    // The B-C velocity was zero after the reset, so the new value is the force term alone.
    EXPECT_EQ(t.velocity[1][0], static_cast<float>(sixth * 2.0 * t.acceleration[1][0]));
    EXPECT_NE(t.acceleration[1][0], 0.0f);  // the B-C bond is stretched and pulls
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(t.previous_acceleration[i][k], 0.0);
    // Second step: the previous acceleration is the first step's.
    const float a1 = t.acceleration[1][0];
    // This call overwrites the acceleration, so a1 had to be copied before it. The stored previous
    // value is a double, and widening a float is exact, which allows the equality check.
    beeman_step(s, dt, sixth);
    EXPECT_EQ(t.previous_acceleration[1][0], double(a1));
}

// One end test: the two distances put into the state and whether the trajectory must stop there.
struct EndRow {
    const char* name;
    int32_t code;
    double r_ab, r_bc;
    bool ends;
};

// Rows show by name in test output.
void PrintTo(const EndRow& row, std::ostream* os) { *os << row.name; }

class EndTests : public ::testing::TestWithParam<EndRow> {};

TEST_P(EndTests, EndAsTheCaseSays) {
    const EndRow& row = GetParam();
    Simulation s;
    start_case(s, row.code);
    s.trajectory.r_ab = row.r_ab;
    s.trajectory.r_bc = row.r_bc;
    EXPECT_EQ(trajectory_should_end(s, row.code, 10), row.ends);
}

// Both limits are strict: 20 and 13 themselves do not end a trajectory. The limit of 20 is tried
// on either bond, the limit of 13 on A-B alone, and codes 1, 4, 7, 8, 21 and 22 go on past 13. A
// new case code needs a row on the side it belongs to.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndTests,
    ::testing::Values(EndRow{"ab_beyond_20", 4, 20.0001, 2.0, true}, EndRow{"ab_at_20", 4, 20.0, 2.0, false},
                      EndRow{"bc_beyond_20", 22, 2.0, 20.0001, true}, EndRow{"bc_at_20", 22, 2.0, 20.0, false},
                      EndRow{"timing_runs_past_13", 4, 15.0, 2.0, false},
                      EndRow{"fixed_energy_runs_past_13", 7, 15.0, 2.0, false},
                      EndRow{"vary_energy_runs_past_13", 8, 15.0, 2.0, false},
                      EndRow{"angle_runs_past_13", 21, 15.0, 2.0, false},
                      EndRow{"probability_runs_past_13", 22, 15.0, 2.0, false},
                      EndRow{"random_stops_past_13", 2, 13.0001, 2.0, true},
                      EndRow{"random_at_13", 2, 13.0, 2.0, false},
                      EndRow{"optimized_stops_past_13", 3, 13.5, 2.0, true},
                      EndRow{"split_stops_past_13", 5, 13.5, 2.0, true},
                      EndRow{"mass_stops_past_13", 6, 13.5, 2.0, true},
                      EndRow{"impact_stops_past_13", 20, 13.5, 2.0, true},
                      EndRow{"a_plus_b_stops_past_13", 0, 13.5, 0.0, true},
                      EndRow{"dissociation_runs_past_13", 1, 15.0, 0.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// AB==>A+B after Accelerate: ends when trunc(j * step / initial) exceeds the
// budget, with the step the integrator uses; a larger step asked for by the
// speed commands (beyond the largest faithful one) does not shorten it.
TEST(EndTests, DissociationBudgetFollowsTheStepInUse) {
    Simulation s;
    start_case(s, 1);
    s.trajectory.r_ab = 4.0;
    const float initial = s.loop.initial_time_step;
    EXPECT_FALSE(trajectory_should_end(s, 1, 150000));
    EXPECT_TRUE(trajectory_should_end(s, 1, 150001));
    s.loop.local_time_step = static_cast<float>(initial * 1.5);
    int32_t first = 0;
    for (int32_t j = 99990; j < 100010 && !first; ++j)
        if (trajectory_should_end(s, 1, j)) first = j;
    const double ratio = double(s.loop.local_time_step) / initial;
    EXPECT_GT(std::trunc(first * ratio), 150000.0);
    EXPECT_LE(std::trunc((first - 1) * ratio), 150000.0);
    EXPECT_NEAR(first, 100001, 2);
}

// A-B closer than 5 counts as reactive, with 5 itself excluded: the 3-4-5 row lands exactly on the
// limit and also shows that y enters the distance. The count carries over between rows, running 1,
// 2, 2, 2.
TEST(Outcome, CountsByTheFinalAbDistance) {
    struct Row { const char* name; float x1, y1; bool reactive; };
    const Row rows[] = {{"bound", 2.1f, 0.0f, true}, {"just inside", 4.9999f, 0.0f, true},
                        {"at 5", 3.0f, 4.0f, false}, {"apart", 20.5f, 0.0f, false}};
    Simulation s;
    set_up_case(s, 22);
    float expected_count = 0.0f;
    for (const Row& r : rows) {
        s.trajectory.position[0][0] = r.x1;
        s.trajectory.position[0][1] = r.y1;
        s.trajectory.r_ab = 1.0;  // stale: the outcome recomputes it
        EXPECT_EQ(record_outcome(s), r.reactive) << r.name;
        EXPECT_DOUBLE_EQ(s.trajectory.r_ab, std::hypot(double(r.x1), double(r.y1))) << r.name;
        if (r.reactive) expected_count += 1.0f;
        EXPECT_EQ(s.run.reactive_count, expected_count) << r.name;
    }
}

// Total energy of the three atoms with the centre of mass at rest.
double atoms_total_energy(const Simulation& s) {
    // Velocities are relative, B to A in row 0 and C to B in row 1, so atom velocities must be
    // recovered before summing. Only x and y enter, so the result holds for motion in the z = 0
    // plane.
    const TrajectoryState& t = s.trajectory;
    const CollisionSetup& c = s.collision;
    const double m = c.mass_a + c.mass_b + c.mass_c;
    double kinetic = 0.0;
    if (s.run.case_code <= 1) {  // only the A-B pair moves
        const double v1 = t.velocity[0][0], w1 = t.velocity[0][1];
        return 0.5 * c.reduced_mass[0] * (v1 * v1 + w1 * w1) + two_atom_energy(s);
    }
    for (int k = 0; k < 2; ++k) {
        const double v1 = t.velocity[0][k], v2 = t.velocity[1][k];
        // Follows from zero total momentum. With masses 1, 19, 1 and v1 = 2.1, v2 = 0: va = -2 and
        // vb = vc = 0.1, giving -2 + 1.9 + 0.1 = 0.
        const double va = -((c.mass_b + c.mass_c) * v1 + c.mass_c * v2) / m;
        const double vb = va + v1, vc = vb + v2;
        kinetic += 0.5 * (c.mass_a * va * va + c.mass_b * vb * vb + c.mass_c * vc * vc);
    }
    // The A-C vector is the sum of the two bond vectors. Distances come from the positions, so
    // this branch does not depend on the stored bond lengths being up to date.
    const double x1 = t.position[0][0], y1 = t.position[0][1], x2 = t.position[1][0], y2 = t.position[1][1];
    return kinetic + surface_energy(s, std::hypot(x1, y1), std::hypot(x2, y2), std::hypot(x1 + x2, y1 + y2));
}

struct ConservationRow {
    const char* name;
    int32_t code;
    int32_t trajectory;
    double bound;  // kcal/mole
};

// Rows show by name in test output.
void PrintTo(const ConservationRow& row, std::ostream* os) { *os << row.name; }

class EnergyConservation : public ::testing::TestWithParam<ConservationRow> {};

// Largest deviation measured over a whole trajectory: 1.3e-4 to 1.8e-4
// kcal/mole with the step 0.00091577 (A+BC, A+B, AB), 0.022 with the
// tenfold step of the reaction-probability series (the error grows as dt^2).
TEST_P(EnergyConservation, TotalEnergyStaysWithinTheBound) {
    const ConservationRow& row = GetParam();
    Simulation s;
    start_case(s, row.code);
    for (int32_t n = 1; n <= row.trajectory; ++n) {
        s.run.trajectory_index = n;
        start_trajectory(s);
    }
    const double start = atoms_total_energy(s);
    double worst = 0.0;
    const int32_t budget = static_cast<int32_t>(s.loop.step_budget);
    for (int32_t j = 1; j <= budget; ++j) {
        s.trajectory.time += s.loop.local_time_step;
        beeman_step(s, s.loop.local_time_step, s.loop.time_step_sixth);
        if (j > 1) worst = std::max(worst, std::fabs(atoms_total_energy(s) - start));
        update_bond_lengths(s);
        if (trajectory_should_end(s, row.code, j)) break;
    }
    // The first step has no force term, so it is left out of the comparison.
    EXPECT_LT(worst, row.bound) << row.name;
    RecordProperty("worst_energy_error", std::to_string(worst));
}

// The bounds leave a margin of five or more over the measured errors at the small step and about
// two at the large one. Ten times the step means roughly a hundredfold error, hence the separate
// 0.05.
INSTANTIATE_TEST_SUITE_P(Reactions, EnergyConservation,
                         ::testing::Values(ConservationRow{"a_plus_bc_timing", 4, 3, 1e-3},
                                           ConservationRow{"a_plus_bc_angle", 21, 4, 1e-3},
                                           ConservationRow{"a_plus_bc_probability", 22, 1, 0.05},
                                           ConservationRow{"a_plus_b", 0, 40, 1e-3},
                                           ConservationRow{"ab_dissociation", 1, 6, 1e-3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A collinear collision run forward, its velocities reversed and run back
// for the same number of steps returns close to where it started.
TEST(TimeReversal, CollinearTrajectoryReturnsToItsStart) {
    Simulation s;
    start_case(s, 4);
    s.run.trajectory_index = 2;
    start_trajectory(s);
    const float x1 = s.trajectory.position[0][0], x2 = s.trajectory.position[1][0];
    const float dt = s.loop.local_time_step, sixth = s.loop.time_step_sixth;
    // The accelerations must be computed before the copies below, which take them as the previous
    // ones.
    compute_accelerations(s);  // start from the true force, so that both legs are alike
    for (int k = 0; k < 3; ++k) s.trajectory.previous_acceleration[1][k] = s.trajectory.acceleration[1][k];
    for (int k = 0; k < 3; ++k) s.trajectory.previous_acceleration[0][k] = s.trajectory.acceleration[0][k];
    const int steps = 3000;    // through the collision and out again
    float closest = x1;
    for (int j = 0; j < steps; ++j) {
        beeman_step(s, dt, sixth);
        closest = std::min(closest, s.trajectory.position[0][0]);
    }
    // These two checks keep the test meaningful: without a close encounter and a real
    // displacement, returning to the start would prove little.
    EXPECT_LT(closest, 4.0f);  // A and B met
    EXPECT_GT(std::fabs(s.trajectory.position[0][0] - x1), 1.0f);
    TrajectoryState& t = s.trajectory;
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) {
            // Forces depend on positions alone, so negated velocities retrace the path. The stored
            // previous acceleration belongs to the far side of the turn, so it is replaced by the
            // current one, just as the forward leg began.
            t.velocity[i][k] = -t.velocity[i][k];
            t.previous_acceleration[i][k] = t.acceleration[i][k];
        }
    // The step count must equal that of the forward leg, about 2.75 time units each way at the
    // small step.
    for (int j = 0; j < steps; ++j) beeman_step(s, dt, sixth);
    // Measured: within 1e-4 of the start; single-precision positions bound it.
    EXPECT_NEAR(t.position[0][0], x1, 1e-3);
    EXPECT_NEAR(t.position[1][0], x2, 1e-3);
    RecordProperty("return_error", std::to_string(std::fabs(t.position[0][0] - x1) + std::fabs(t.position[1][0] - x2)));
}

// Zero is expected exactly, not within a tolerance: with start and forces along x, nothing may
// leak into y or z through rounding. Each code gets a fresh Simulation and runs a whole trajectory
// to its own end test.
TEST(CollinearCases, YAndZStayZero) {
    for (int32_t code : {2, 3, 4, 5, 6, 7, 8}) {
        Simulation s;
        start_case(s, code);
        start_trajectory(s);
        QuietSpeed quiet(s.loop.initial_time_step);
        integrate_trajectory(s, quiet.speed, nullptr);
        const TrajectoryState& t = s.trajectory;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(t.position[i][1], 0.0f) << code;
            EXPECT_EQ(t.velocity[i][1], 0.0f) << code;
            EXPECT_EQ(t.position[i][2], 0.0f) << code;
            EXPECT_EQ(t.velocity[i][2], 0.0f) << code;
        }
    }
}

}  // namespace
}  // namespace zx::test
