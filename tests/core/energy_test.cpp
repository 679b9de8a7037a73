// The energy bookkeeping: the shares of configurations worked by hand, the
// two ways of splitting one state, conservation over whole trajectories,
// the drift, the store the windows read, and the CSV texts.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/batch_series.h"
#include "core/energy_bookkeeping.h"
#include "core/energy_log.h"
#include "core/integrator.h"
#include "core/series_csv.h"
#include "core/surface.h"
#include "fixture.h"

namespace zx::test {
namespace {

struct Planar {
    float x, y;
};

// A state of the bond vectors q1 = r_B - r_A, q2 = r_C - r_B with their
// velocities, in a series of `code` with the default masses.
struct HandRow {
    const char* name;
    int32_t code;
    Planar q1, q2, v1, v2;
    Fragments fragments;
    double bc_well_depth;   // 30 unless the row changes it
    double translation, vibration, rotation;
};

void PrintTo(const HandRow& row, std::ostream* os) { *os << row.name; }

void place(Simulation& s, Planar q1, Planar q2, Planar v1, Planar v2) {
    TrajectoryState& t = s.trajectory;
    t.position[0][0] = q1.x;
    t.position[0][1] = q1.y;
    t.position[1][0] = q2.x;
    t.position[1][1] = q2.y;
    t.velocity[0][0] = v1.x;
    t.velocity[0][1] = v1.y;
    t.velocity[1][0] = v2.x;
    t.velocity[1][1] = v2.y;
}

class HandWorked : public ::testing::TestWithParam<HandRow> {};

// Masses 1, 19, 1: mu_BC = mu_AB = 0.95, A against BC and C against AB
// 20/21. A Morse bond of depth 30 stretched to 2.5 holds
// 30 (1 - e^-0.5)^2 = 4.6445437 above its bottom.
TEST_P(HandWorked, SharesAreAsWorkedByHand) {
    const HandRow& row = GetParam();
    Simulation s;
    set_up_case(s, row.code);
    s.surface.bc_well_depth = row.bc_well_depth;
    reset_trajectory(s);
    place(s, row.q1, row.q2, row.v1, row.v2);
    const FragmentEnergies e = fragment_energies(s, row.fragments);
    EXPECT_NEAR(e.translation, row.translation, 1e-5);
    EXPECT_NEAR(e.vibration, row.vibration, 1e-5);
    EXPECT_NEAR(e.rotation, row.rotation, 1e-5);
}

constexpr double a_against_bc = 20.0 / 21.0;
constexpr double stretched_to_2_5 = 4.6445436510;

INSTANTIATE_TEST_SUITE_P(
    Configurations, HandWorked,
    ::testing::Values(
        HandRow{"bc_at_rest_at_equilibrium_a_far", 4, {1000, 0}, {2, 0}, {0, 0}, {0, 0}, Fragments::a_plus_bc, 30, 0, 0, 0},
        HandRow{"bc_stretched_at_rest_a_far", 4, {1000, 0}, {2.5f, 0}, {0, 0}, {0, 0}, Fragments::a_plus_bc, 30, 0,
                stretched_to_2_5, 0},
        HandRow{"a_approaching_at_3", 4, {1000, 0}, {2, 0}, {-3, 0}, {0, 0}, Fragments::a_plus_bc, 30,
                0.5 * a_against_bc * 9, 0, 0},
        // A moves with B and C's centre: -v1 = v2 m_C / (m_B + m_C).
        HandRow{"bc_vibrating_a_at_rest", 4, {1000, 0}, {2, 0}, {-0.05f, 0}, {1, 0}, Fragments::a_plus_bc, 30, 0,
                0.5 * 0.95, 0},
        HandRow{"bc_spinning_a_at_rest", 21, {1000, 0}, {2, 0}, {0, -0.1f}, {0, 2}, Fragments::a_plus_bc, 30, 0, 0,
                0.5 * 0.95 * 4},
        HandRow{"ab_at_rest_c_leaving_at_3", 4, {2, 0}, {1000, 0}, {0, 0}, {3, 0}, Fragments::ab_plus_c, 30,
                0.5 * a_against_bc * 9, 0, 0},
        HandRow{"ab_stretched_c_far", 4, {2.5f, 0}, {1000, 0}, {0, 0}, {0, 0}, Fragments::ab_plus_c, 30, 0,
                stretched_to_2_5, 0},
        // The AB well lies D_BC - D_AB = 5 above the surface's zero.
        HandRow{"ab_at_rest_beside_a_deeper_bc_well", 4, {2, 0}, {1000, 0}, {0, 0}, {0, 0}, Fragments::ab_plus_c, 35,
                0, 0, 0},
        HandRow{"bc_at_rest_in_a_deeper_well", 4, {1000, 0}, {2, 0}, {0, 0}, {0, 0}, Fragments::a_plus_bc, 35, 0, 0, 0},
        HandRow{"pair_at_rest_at_equilibrium", 1, {2, 0}, {0, 0}, {0, 0}, {0, 0}, Fragments::pair_ab, 30, 0, 0, 0},
        HandRow{"pair_rotating", 1, {2, 0}, {0, 0}, {0, 2}, {0, 0}, Fragments::pair_ab, 30, 0, 0, 0.5 * 0.95 * 4},
        HandRow{"pair_vibrating", 1, {2, 0}, {0, 0}, {1, 0}, {0, 0}, Fragments::pair_ab, 30, 0, 0.5 * 0.95, 0},
        HandRow{"pair_stretched_at_rest", 1, {2.5f, 0}, {0, 0}, {0, 0}, {0, 0}, Fragments::pair_ab, 30, 0,
                stretched_to_2_5 / 3, 0},
        HandRow{"free_atoms_head_on", 0, {1000, 0}, {0, 0}, {-4, 0}, {0, 0}, Fragments::pair_ab, 30, 0.5 * 0.95 * 16,
                0, 0},
        // Passing by, the motion round B is part of the translation.
        HandRow{"free_atoms_passing_by", 0, {1000, 5}, {0, 0}, {-4, 0}, {0, 0}, Fragments::pair_ab, 30,
                0.5 * 0.95 * 16, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A stretched or compressed B-C at rest with A far away: its vibration is
// the surface's potential above the bottom of the B-C well.
TEST(Vibration, OfABcAtRestIsThePotentialAboveTheWellBottom) {
    Simulation s;
    set_up_case(s, 4);
    for (const float r_bc : {1.6f, 1.9f, 2.0f, 2.3f, 3.5f, 6.0f}) {
        reset_trajectory(s);
        place(s, {1000, 0}, {r_bc, 0}, {0, 0}, {0, 0});
        EXPECT_NEAR(fragment_vibration(s, Fragments::a_plus_bc),
                    surface_energy(s, 1000.0, r_bc, 1000.0 + r_bc) - well_bottom(s, Fragments::a_plus_bc), 1e-5)
            << r_bc;
    }
}

// One state, unequal masses, split either way: translation, vibration and
// rotation add up to the kinetic energy of the three atoms about their
// centre of mass plus the potential, above the well's bottom.
TEST(Shares, BothSplitsAddUpToTheAtomsEnergy) {
    Simulation s;
    set_up_case(s, 21);
    CollisionSetup& c = s.collision;
    c.mass_a = 3.0;
    c.mass_b = 19.0;
    c.mass_c = 7.0;
    reset_trajectory(s);
    const Planar q1{3.1f, 0.7f}, q2{-1.2f, 2.4f}, v1{0.3f, -1.1f}, v2{0.8f, 0.5f};
    place(s, q1, q2, v1, v2);
    // The atoms' velocities with B's taken as zero, then about the centre of mass.
    const double ua[2] = {-v1.x, -v1.y}, uc[2] = {v2.x, v2.y};
    const double total_mass = c.mass_a + c.mass_b + c.mass_c;
    double kinetic = 0.0;
    for (int k = 0; k < 2; ++k) {
        const double momentum = c.mass_a * ua[k] + c.mass_c * uc[k];
        kinetic += 0.5 * (c.mass_a * ua[k] * ua[k] + c.mass_c * uc[k] * uc[k]) - 0.5 * momentum * momentum / total_mass;
    }
    const double potential = surface_energy(s, std::hypot(q1.x, q1.y), std::hypot(q2.x, q2.y),
                                            std::hypot(q1.x + q2.x, q1.y + q2.y));
    EXPECT_NEAR(kinetic_energy(s), kinetic, 1e-12 * kinetic);
    EXPECT_NEAR(potential_energy(s), potential, 1e-6);
    for (const Fragments f : {Fragments::a_plus_bc, Fragments::ab_plus_c}) {
        const FragmentEnergies e = fragment_energies(s, f);
        EXPECT_GT(e.rotation, 0.0);
        EXPECT_NEAR(e.translation + e.vibration + e.rotation + well_bottom(s, f), kinetic + potential, 1e-9)
            << static_cast<int>(f);
    }
}

// ---- whole trajectories ----------------------------------------------------

struct ConservationRow {
    const char* name;
    int32_t code;
    double bc_well_depth;
    double largest_drift;   // a few times the largest measured
};

void PrintTo(const ConservationRow& row, std::ostream* os) { *os << row.name; }

class Conservation : public ::testing::TestWithParam<ConservationRow> {};

// Every trajectory of the series: what the fragments hold at the end
// equals what they held at the start, up to the difference of the wells'
// bottoms, within the drift. A+BC starts with B-C at rest, so without
// rotation; in the collinear cases the start also adds up to the case's
// energy E, and nothing rotates at the end.
TEST_P(Conservation, BeforeAndAfterAgreeWithinTheDrift) {
    const ConservationRow& row = GetParam();
    Simulation s;
    start_case(s, row.code);
    s.surface.bc_well_depth = row.bc_well_depth;
    s.loop.plotting = false;
    s.loop.energy_tracking = EnergyTracking::drift;
    QuietSpeed quiet(s.loop.initial_time_step);
    const bool three_atoms = row.code >= 2;
    const bool collinear = three_atoms && row.code < 19;
    double largest_drift = 0.0;
    int reactive = 0;
    for (int32_t n = 1; n <= s.run.trajectory_count; ++n) {
        start_trajectory(s);
        TrajectoryRecord record = begin_record(s);
        const double bottom_before = well_bottom(s, starting_fragments(row.code));
        integrate_trajectory(s, quiet.speed, nullptr);
        finish_trajectory(s, record);
        const double bottom_after = well_bottom(s, final_fragments(s, record.reactive));
        const FragmentEnergies &before = record.energies.before, &after = record.energies.after;
        const double held_before = before.translation + before.vibration + before.rotation + bottom_before;
        const double held_after = after.translation + after.vibration + after.rotation + bottom_after;
        EXPECT_LE(std::fabs(held_after - held_before), record.energies.drift + 1e-5) << "trajectory " << n;
        if (three_atoms) {
            EXPECT_EQ(before.rotation, 0.0) << "trajectory " << n;
        }
        if (collinear) {
            EXPECT_NEAR(held_before, record.energy, 1e-5) << "trajectory " << n;
            EXPECT_EQ(after.rotation, 0.0) << "trajectory " << n;
        }
        largest_drift = std::max(largest_drift, record.energies.drift);
        reactive += record.reactive;
        s.run.trajectory_index += 1;
    }
    EXPECT_GT(largest_drift, 0.0);
    EXPECT_LT(largest_drift, row.largest_drift);
    RecordProperty("largest_drift", std::to_string(largest_drift));
    RecordProperty("reactive", reactive);
}

INSTANTIATE_TEST_SUITE_P(Cases, Conservation,
                         ::testing::Values(ConservationRow{"optimized", 3, 30, 5e-4},
                                           ConservationRow{"timing", 4, 30, 2e-3},
                                           ConservationRow{"split", 5, 30, 2e-3},
                                           ConservationRow{"impact", 20, 30, 2e-3},
                                           ConservationRow{"angle", 21, 30, 1e-2},
                                           ConservationRow{"a_plus_b", 0, 30, 2e-3},
                                           ConservationRow{"dissociation", 1, 30, 2e-3},
                                           ConservationRow{"timing_above_a_shallower_bc_well", 4, 25, 2e-3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fragments of an end, by which molecule holds less than its well's
// depth; the count's flag decides only when both or neither do.
TEST(FinalFragments, AreTheBoundMoleculeAndTheOtherAtom) {
    const struct {
        const char* name;
        int32_t code;
        Planar q1, q2, v1, v2;
        bool reactive;
        Fragments expected;
    } rows[] = {
        // A-B at rest at 5.5 holds 30 (1 - e^-3.5)^2 = 28.2 of its 30.
        {"ab_stretched_past_the_count_c_gone", 4, {5.5f, 0}, {1000, 0}, {0, 0}, {3, 0}, false, Fragments::ab_plus_c},
        {"ab_turning_c_gone", 21, {2, 0}, {1000, 0}, {0, 2}, {3, 0}, false, Fragments::ab_plus_c},
        {"bc_bound_a_gone_whatever_the_flag", 4, {1000, 0}, {2.2f, 0}, {-3, 0}, {0, 0}, true, Fragments::a_plus_bc},
        {"ab_leaving_too_fast_to_stay", 4, {5.5f, 0}, {1000, 0}, {4, 0}, {3, 0}, false, Fragments::a_plus_bc},
        {"three_free_atoms_reactive", 4, {1000, 0}, {1000, 0}, {-3, 0}, {3, 0}, true, Fragments::ab_plus_c},
        {"three_free_atoms_not_reactive", 4, {1000, 0}, {1000, 0}, {-3, 0}, {3, 0}, false, Fragments::a_plus_bc},
        {"two_atoms", 1, {2, 0}, {0, 0}, {0, 1}, {0, 0}, true, Fragments::pair_ab},
    };
    for (const auto& row : rows) {
        Simulation s;
        set_up_case(s, row.code);
        reset_trajectory(s);
        place(s, row.q1, row.q2, row.v1, row.v2);
        EXPECT_EQ(final_fragments(s, row.reactive), row.expected) << row.name;
    }
}

struct EndRow {
    const char* name;
    int32_t code;
    uint64_t seed;
};

void PrintTo(const EndRow& row, std::ostream* os) { *os << row.name; }

class FragmentsAtTheEnd : public ::testing::TestWithParam<EndRow> {};

// The end is split into the molecule that is bound and the atom that
// leaves, whatever the count says: in these series some trajectories end
// with C gone and A-B vibrating out to 5.4 to 6.2 (past the count's 5.0),
// which split as A against B-C gave a negative translation. No share of
// translation is negative beyond the drift, and below the wells' depth the
// molecule named holds less than that depth.
TEST_P(FragmentsAtTheEnd, SplitIntoTheBoundMoleculeAndTheLeavingAtom) {
    const EndRow& row = GetParam();
    Simulation s;
    set_up_case(s, row.code);
    seed_random(s.random, row.seed);
    s.loop.energy_tracking = EnergyTracking::drift;
    const std::vector<TrajectoryRecord> records = run_series_in_loop(s);
    ASSERT_FALSE(records.empty());
    int bound_ab_not_counted = 0;
    for (const TrajectoryRecord& r : records) {
        const FragmentEnergies& after = r.energies.after;
        EXPECT_GE(after.translation, -r.energies.drift - 1e-4) << "trajectory " << r.trajectory << " at E = " << r.energy;
        // Below the wells' depth one molecule is always bound at the end.
        if (r.energy < 30.0) {
            EXPECT_LT(after.vibration + after.rotation, 30.0) << "trajectory " << r.trajectory << " at E = " << r.energy;
        }
        bound_ab_not_counted += !r.reactive && r.final_r_ab < 7.0;
    }
    EXPECT_GT(bound_ab_not_counted, 0) << "the series holds a bound A-B past the count's distance";
}

INSTANTIATE_TEST_SUITE_P(Series, FragmentsAtTheEnd,
                         ::testing::Values(EndRow{"random_seed_1", 2, 1}, EndRow{"random_seed_2", 2, 2},
                                           EndRow{"random_seed_5", 2, 5}, EndRow{"vary_energy_seed_1", 8, 1},
                                           EndRow{"vary_energy_seed_5", 8, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The drift is the largest deviation from the starting total over every
// step, the first one included, whichever step the loop takes.
TEST(Drift, IsTheLargestDeviationOverEveryStep) {
    for (const int32_t code : {1, 4, 21}) {
        Simulation s;
        start_case(s, code);
        s.loop.plotting = false;
        s.loop.energy_tracking = EnergyTracking::drift;
        QuietSpeed quiet(s.loop.initial_time_step);
        start_trajectory(s);
        Simulation stepped = s;
        integrate_trajectory(s, quiet.speed, nullptr);
        const double start = total_energy(stepped);
        double largest = 0.0;
        for (int32_t j = 1; j <= s.loop.steps_taken; ++j) {
            stepped.trajectory.time += stepped.loop.local_time_step;
            beeman_step(stepped, stepped.loop.local_time_step, stepped.loop.time_step_sixth);
            largest = std::max(largest, std::fabs(total_energy(stepped) - start));
        }
        EXPECT_EQ(s.loop.start_total_energy, start) << code;
        EXPECT_EQ(s.loop.energy_drift, largest) << code;
    }
}

// Without tracking the records carry no energies, and the loop keeps nothing.
TEST(Drift, IsNotKeptUnlessAsked) {
    Simulation s;
    set_up_case(s, 21);
    const std::vector<TrajectoryRecord> records = run_series_in_loop(s);
    ASSERT_FALSE(records.empty());
    for (const TrajectoryRecord& r : records) {
        EXPECT_EQ(r.energies.drift, 0.0);
        EXPECT_EQ(r.energies.before.translation, 0.0);
        EXPECT_EQ(r.energies.after.vibration, 0.0);
    }
    EXPECT_EQ(s.loop.energy_drift, 0.0);
}

// ---- what the windows read -------------------------------------------------

bool same_energies(const EnergyBookkeeping& a, const EnergyBookkeeping& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

size_t samples_of_steps(int32_t steps, int32_t interval) {
    return 1 + steps / interval + (steps % interval != 0 ? 1 : 0);
}

// A whole series through the run loop, logging its energies into `log`.
std::vector<TrajectoryRecord> run_logged_series(Simulation& s, EnergyLog& log) {
    s.loop.energy_tracking = EnergyTracking::drift;
    SpeedControl speed;
    std::vector<TrajectoryRecord> records;
    run_trajectory_loop(s, speed, nullptr, &records, &log);
    return records;
}

// A logged series leaves its rows, the last trajectory's samples (start,
// every fifth step, end) and the live values of its end.
TEST(EnergyLog, KeepsTheSeriesAndTheLastTrajectory) {
    EnergyLog log;
    Simulation s;
    set_up_case(s, 1);
    run_logged_series(s, log);   // one series before, which this one replaces
    set_up_case(s, 5);
    const std::vector<TrajectoryRecord> records = run_logged_series(s, log);
    ASSERT_EQ(records.size(), 12u);

    const LoggedSeries logged = read_logged_series(log);
    EXPECT_EQ(logged.series, 2u);
    EXPECT_EQ(logged.case_code, 5);
    EXPECT_EQ(logged.trajectory_count, 12);
    ASSERT_EQ(logged.rows.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(logged.rows[i].trajectory, records[i].trajectory);
        EXPECT_EQ(logged.rows[i].steps, records[i].steps);
        EXPECT_TRUE(same_energies(logged.rows[i].energies, records[i].energies)) << i;
    }
    const LoggedSeries rest = read_logged_series(log, 10);
    ASSERT_EQ(rest.rows.size(), 2u);
    EXPECT_EQ(rest.rows[0].trajectory, 11);
    EXPECT_TRUE(read_logged_series(log, 12).rows.empty());

    const TrajectoryRecord& last = records.back();
    const LoggedTrajectory trajectory = read_last_trajectory(log);
    EXPECT_EQ(trajectory.series, logged.series);
    EXPECT_EQ(trajectory.trajectory, 12);
    ASSERT_EQ(trajectory.samples.size(), samples_of_steps(last.steps, 5));
    const EnergySample& first = trajectory.samples.front();
    const EnergySample& end = trajectory.samples.back();
    EXPECT_EQ(first.time, 0.0);
    EXPECT_EQ(first.r_ab, last.start_r_ab);
    EXPECT_EQ(first.r_bc, last.start_r_bc);
    EXPECT_EQ(end.time, s.trajectory.time);
    EXPECT_EQ(end.r_ab, last.final_r_ab);
    for (size_t i = 0; i < trajectory.samples.size(); ++i) {
        const EnergySample& sample = trajectory.samples[i];
        if (i > 0) {
            EXPECT_GT(sample.time, trajectory.samples[i - 1].time) << i;
        }
        EXPECT_EQ(sample.total, sample.kinetic + sample.potential) << i;
        EXPECT_LE(std::fabs(sample.total - first.total), last.energies.drift) << i;
    }
    const LiveEnergy live = read_live_energy(log);
    EXPECT_EQ(live.series, logged.series);
    EXPECT_EQ(live.trajectory, 12);
    EXPECT_EQ(live.kinetic, end.kinetic);
    EXPECT_EQ(live.potential, end.potential);
    EXPECT_EQ(live.drift, last.energies.drift);
}

// AB==>A+B runs the longest trajectories of all: 150000 steps, every one
// of whose samples the store keeps.
TEST(EnergyLog, HoldsTheLongestTrajectoryWhole) {
    EnergyLog log;
    Simulation s;
    set_up_case(s, 1);
    const std::vector<TrajectoryRecord> records = run_logged_series(s, log);
    ASSERT_FALSE(records.empty());
    ASSERT_EQ(records.back().steps, 12541);  // the last one flies apart
    const LoggedTrajectory last = read_last_trajectory(log);
    EXPECT_EQ(last.samples.size(), samples_of_steps(12541, 5));
    size_t longest = 0;
    for (const TrajectoryRecord& r : records) longest = std::max<size_t>(longest, samples_of_steps(r.steps, 5));
    EXPECT_EQ(longest, largest_sample_count - 1);
}

// A window thread reading while the run thread logs sees whole rows in
// order, samples in time order and live values of the running series.
TEST(EnergyLog, ReaderOnAnotherThreadSeesConsistentCopies) {
    EnergyLog log;
    Simulation s;
    std::atomic<bool> done{false};
    std::atomic<int> faults{0}, reads{0};
    std::thread reader([&] {
        uint32_t seen_series = 0;
        size_t seen_rows = 0;
        while (!done.load()) {
            const LoggedSeries logged = read_logged_series(log);
            if (logged.series < seen_series) ++faults;
            if (logged.series != seen_series) seen_series = logged.series, seen_rows = 0;
            if (logged.rows.size() < seen_rows || logged.rows.size() > 12) ++faults;
            seen_rows = logged.rows.size();
            for (size_t i = 0; i < logged.rows.size(); ++i)
                if (logged.rows[i].trajectory != int32_t(i + 1)) ++faults;
            const LoggedTrajectory last = read_last_trajectory(log);
            for (size_t i = 1; i < last.samples.size(); ++i)
                if (!(last.samples[i].time > last.samples[i - 1].time)) ++faults;
            const LiveEnergy live = read_live_energy(log);
            if (live.series > 0 && (live.trajectory < 1 || live.trajectory > 12)) ++faults;
            ++reads;
        }
    });
    for (int repeat = 0; repeat < 3; ++repeat) {
        set_up_case(s, 4);
        run_logged_series(s, log);
    }
    while (reads.load() < 3) std::this_thread::yield();
    done = true;
    reader.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(read_logged_series(log).series, 3u);
}

// ---- CSV -------------------------------------------------------------------

// The headers, with their units, are in exports_csv_test.cpp.
TEST(SeriesCsv, RowsAsZentraxBatchWritesThem) {
    TrajectoryRecord r{};
    r.trajectory = 3;
    r.energy = 14.5;
    r.mass_a = 1.0;
    r.start_r_ab = 11.0;
    r.start_r_bc = 2.33382797;
    r.steps = 6780;
    r.final_r_ab = 2.13869476;
    r.final_r_bc = 20.0005646;
    r.reactive = true;
    r.energies = EnergyBookkeeping{{12.0833372, 2.41666531, 0.0}, {13.3053199, 1.19455861, 1.0 / 3.0}, 0.000135211327};
    std::string plain, with_energies;
    append_series_csv_row(plain, r, false);
    append_series_csv_row(with_energies, r, true);
    // Distances in Angstrom, half the stored ones; each number to the seven
    // digits of a float.
    EXPECT_EQ(plain, "3,14.5,0,1,5.5,1.166914,6780,1.0693474,10.000282,1\n");
    EXPECT_EQ(with_energies, "3,14.5,0,1,5.5,1.166914,6780,1.0693474,10.000282,1,"
                             "12.083337,2.4166653,0,13.30532,1.1945586,0.33333334,0.00013521133\n");
    std::string total;
    append_series_csv_total(total, 3.0f, 12);
    EXPECT_EQ(total, "reactive_count,3,of,12\n");
    EXPECT_EQ(series_export_csv({r, r}), series_csv_header(true) + with_energies + with_energies);
}

// Time in femtoseconds (the reduced unit is 24.44 fs), distances in Angstrom.
TEST(TrajectoryCsv, OneRowPerSample) {
    const std::vector<EnergySample> samples{{0.0, 11.0, 2.5, 13.5, 4.5, 10.0, 14.5},
                                            {0.0045788, 10.99, 2.49, 13.48, 4.51, 9.99, 14.5}};
    const std::string header = trajectory_samples_csv({});
    EXPECT_EQ(trajectory_samples_csv(samples), header +
                                                   "0,5.5,1.25,6.75,4.5,10,14.5\n"
                                                   "0.11192468,5.495,1.245,6.74,4.51,9.99,14.5\n");
}

}  // namespace
}  // namespace zx::test
