// What the CSV of the exports, of zentrax-batch and of its scans tells a
// reader: every column named with its unit, every number reading back as
// the value that was stored, and the femtoseconds of the time unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/batch_series.h"
#include "core/energy_log.h"
#include "core/number_text.h"
#include "core/scan.h"
#include "core/scan_grid.h"
#include "core/series_csv.h"
#include "core/units.h"
#include "fixture.h"

namespace zx::test {
namespace {

std::vector<std::string> split(const std::string& line, char separator = ',') {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
    return fields;
}

std::vector<std::string> lines_of(const std::string& text) { return split(text, '\n'); }

// The number as a reader's strtod or from_chars takes it; the whole field.
template <class T>
bool read_back(const std::string& text, T& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

template <class T>
bool same_bits(T a, T b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- the time unit ------------------------------------------------------------

// (1/2) mu v^2 in kcal/mole with mu in amu and v in 0.5 Angstrom per unit:
// the unit is 0.5 Angstrom * sqrt(amu / (kcal/mole)). Worked in molar units
// instead (1 amu is 1 g/mole to a few parts in 1e10, and Avogadro's number
// drops out) and against the AKMA time unit, sqrt(amu Angstrom^2 /
// (kcal/mole)) = 48.88821 fs, which is for one whole Angstrom.
TEST(TimeUnit, IsAbout24FemtosecondsByTwoIndependentRoutes) {
    const double fs = units::femtoseconds_per_time_unit();
    const double molar = 0.5e-10 * std::sqrt(1e-3 / 4184.0) * 1e15;
    EXPECT_NEAR(fs / molar, 1.0, 1e-9) << fs << " fs against " << molar;
    EXPECT_NEAR(fs, 48.88821 / 2.0, 1e-5);
    EXPECT_NEAR(units::femtoseconds_of_time(1.0), 24.444, 0.001);
    EXPECT_EQ(units::angstrom_of_length(2.0), 1.0) << "a stored 2.0 is 1 Angstrom";
}

// The exported samples of a collinear trajectory (A against B-C, masses
// 1, 19, 1) carry their own kinetic energy: from the distances in Angstrom
// and the time in fs, (1/2) mu v^2 of A against B-C's centre and of the B-C
// bond, with the factor amu (1e-10 m / 1e-15 s)^2 / (kcal/mole) = 2390.06,
// is the kinetic energy in kcal/mole.
TEST(TimeUnit, MakesTheKineticEnergyOfTheExportedSamples) {
    Simulation s{};
    set_up_case(s, 5);  // the split of the energy: collinear, A starts 5.5 Angstrom out
    EnergyLog log;
    s.loop.energy_tracking = EnergyTracking::drift;
    SpeedControl speed;
    std::vector<TrajectoryRecord> records;
    run_trajectory_loop(s, speed, nullptr, &records, &log);
    const std::vector<std::string> rows = lines_of(trajectory_samples_csv(read_last_trajectory(log).samples));
    ASSERT_GT(rows.size(), 20u);
    const double factor = units::kilograms_per_amu * 1e10 / units::joules_per_kcal_per_mole;
    EXPECT_NEAR(factor, 2390.06, 0.01);
    const double mu_a_bc = 1.0 * 20.0 / 21.0, mu_bc = 19.0 / 20.0;
    struct Sample {
        double t, r_ab, r_bc, kinetic;
    };
    std::vector<Sample> samples;
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string> f = split(rows[i]);
        Sample x{};
        ASSERT_TRUE(read_back(f[0], x.t) && read_back(f[1], x.r_ab) && read_back(f[2], x.r_bc) &&
                    read_back(f[5], x.kinetic))
            << rows[i];
        samples.push_back(x);
    }
    int compared = 0;
    for (size_t i = 1; i + 1 < samples.size() && samples[i].r_ab > 4.0; ++i) {
        const Sample &a = samples[i - 1], &b = samples[i + 1];
        const double dt = b.t - a.t;
        const double v_bc = (b.r_bc - a.r_bc) / dt;
        const double v_a = (b.r_ab + b.r_bc / 20.0 - a.r_ab - a.r_bc / 20.0) / dt;
        const double kinetic = 0.5 * (mu_a_bc * v_a * v_a + mu_bc * v_bc * v_bc) * factor;
        EXPECT_NEAR(kinetic / samples[i].kinetic, 1.0, 0.01) << rows[i + 1];
        compared += 1;
    }
    EXPECT_GT(compared, 10);
}

// ---- every header names its units ----------------------------------------------

struct HeaderRow {
    const char* name;
    std::string header;
    std::string expected;
};

const char series_columns[] =
    "trajectory,energy_kcal,impact_parameter_angstrom,mass_a_amu,start_r_ab_angstrom,start_r_bc_angstrom,steps,"
    "final_r_ab_angstrom,final_r_bc_angstrom,reactive";
const char energy_columns[] =
    ",trans_before_kcal,vib_before_kcal,rot_before_kcal,trans_after_kcal,vib_after_kcal,rot_after_kcal,drift_kcal";

void PrintTo(const HeaderRow& row, std::ostream* os) { *os << row.name; }

class CsvHeader : public ::testing::TestWithParam<HeaderRow> {};

TEST_P(CsvHeader, NamesTheUnitOfEveryColumn) {
    const HeaderRow& row = GetParam();
    EXPECT_EQ(row.header, row.expected);
    // Counts, flags and probabilities have no unit; every other column says its own.
    const std::vector<std::string> unitless{"trajectory", "steps", "reactive", "ts", "trajectories",
                                            "probability", "ci_low", "ci_high"};
    const std::vector<std::string> units{"_kcal", "_angstrom", "_angstrom2", "_amu", "_fs"};
    for (const std::string& column : split(row.header.substr(0, row.header.find('\n')))) {
        bool named = std::find(unitless.begin(), unitless.end(), column) != unitless.end();
        for (const std::string& unit : units) named = named || column.ends_with(unit);
        EXPECT_TRUE(named) << row.name << ": " << column;
    }
}

std::string scan_block_header(bool cross_section) {
    return cross_section ? scan_cross_section_columns : scan_point_columns;
}

INSTANTIATE_TEST_SUITE_P(
    Exports, CsvHeader,
    ::testing::Values(
        HeaderRow{"zentrax_batch", series_csv_header(false), std::string(series_columns) + "\n"},
        HeaderRow{"zentrax_batch_energies", series_csv_header(true),
                  std::string(series_columns) + energy_columns + "\n"},
        HeaderRow{"export_series", series_export_csv({}), std::string(series_columns) + energy_columns + "\n"},
        HeaderRow{"export_trajectory", trajectory_samples_csv({}),
                  "time_fs,r_ab_angstrom,r_bc_angstrom,r_ac_angstrom,potential_kcal,kinetic_kcal,total_kcal\n"},
        HeaderRow{"scan_points", scan_block_header(false),
                  "ts,energy_kcal,impact_parameter_angstrom,trajectories,reactive,probability,ci_low,ci_high"},
        HeaderRow{"scan_cross_sections", scan_block_header(true),
                  "ts,energy_kcal,cross_section_angstrom2,ci_low_angstrom2,ci_high_angstrom2"}),
    [](const ::testing::TestParamInfo<HeaderRow>& info) { return std::string(info.param.name); });


// ---- every number reads back as the stored value ----------------------------------

double angstrom(double reduced) { return units::angstrom_of_length(reduced); }

// The stored values of a record in the order of its CSV row.
std::vector<double> stored_values(const TrajectoryRecord& r) {
    const EnergyBookkeeping& e = r.energies;
    return {static_cast<double>(r.trajectory), r.energy, r.impact_parameter, r.mass_a, angstrom(r.start_r_ab),
            angstrom(r.start_r_bc), static_cast<double>(r.steps), angstrom(r.final_r_ab), angstrom(r.final_r_bc),
            r.reactive ? 1.0 : 0.0, e.before.translation, e.before.vibration, e.before.rotation,
            e.after.translation, e.after.vibration, e.after.rotation, e.drift};
}

// Each field of `line` is the shortest text that reads back as the 32-bit
// value of `values`: bit for bit, and no text of fewer significant digits
// does. `typed` fields (a scan's plan) read back as the same double.
void expect_shortest_and_read_back(const std::string& line, const std::vector<double>& values, size_t typed = 0) {
    const std::vector<std::string> fields = split(line);
    ASSERT_EQ(fields.size(), values.size()) << line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i < typed) {
            double read = 0;
            ASSERT_TRUE(read_back(fields[i], read)) << "field " << i << " of " << line;
            EXPECT_TRUE(same_bits(read, values[i])) << "field " << i << " '" << fields[i] << "' of " << line;
            EXPECT_EQ(fields[i], shortest_text(values[i])) << "field " << i << " of " << line;
            continue;
        }
        float read = 0;
        ASSERT_TRUE(read_back(fields[i], read)) << "field " << i << " of " << line;
        const float stored = values[i] == 0.0 ? 0.0f : static_cast<float>(values[i]);
        EXPECT_TRUE(same_bits(read, stored)) << "field " << i << " '" << fields[i] << "' of " << line;
        EXPECT_EQ(fields[i], shortest_float_text(stored)) << "field " << i << " of " << line;
    }
}

struct SeriesRow {
    const char* name;
    int32_t code;
};

void PrintTo(const SeriesRow& row, std::ostream* os) { *os << row.name; }

class CsvNumbers : public ::testing::TestWithParam<SeriesRow> {};

TEST_P(CsvNumbers, EveryFieldOfASeriesReadsBackAsStored) {
    Simulation s{};
    set_up_case(s, GetParam().code);
    s.loop.energy_tracking = EnergyTracking::drift;
    const std::vector<TrajectoryRecord> records = run_series_in_loop(s);
    ASSERT_FALSE(records.empty());
    const std::vector<std::string> lines = lines_of(series_export_csv(records));
    ASSERT_EQ(lines.size(), records.size() + 1);
    for (size_t i = 0; i < records.size(); ++i) expect_shortest_and_read_back(lines[i + 1], stored_values(records[i]));
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvNumbers,
                         ::testing::Values(SeriesRow{"a_plus_b", 0}, SeriesRow{"dissociation", 1},
                                           SeriesRow{"vary_energy_optimized", 3}, SeriesRow{"vary_mass_a", 6},
                                           SeriesRow{"impact_parameter", 20}, SeriesRow{"approach_angle", 21}),
                         [](const ::testing::TestParamInfo<SeriesRow>& info) { return std::string(info.param.name); });

// What used to come out as 2.20000005 and 22.7999997: the float distance
// 2.2f (1.1 Angstrom) and 24 times the float reduced mass 0.95f (22.8 to
// the seven digits of a float).
TEST(CsvNumbers, FloatValuesInDoubleColumnsAreWrittenAsTheyWereMeant) {
    TrajectoryRecord r{};
    r.trajectory = 1;
    r.energy = 24.0 * static_cast<double>(0.95f);
    r.mass_a = 1.0;
    r.start_r_ab = 10.0;
    r.start_r_bc = 2.2f;
    r.steps = 5794;
    r.final_r_ab = 13.0;
    r.final_r_bc = 2.5;
    std::string row;
    append_series_csv_row(row, r, false);
    EXPECT_EQ(row, "1,22.8,0,1,5,1.1,5794,6.5,1.25,0\n");
    std::vector<double> values = stored_values(r);
    values.resize(10);  // without the energy columns
    expect_shortest_and_read_back(row.substr(0, row.size() - 1), values);
}

// Far outside a float's range a number is written whole; zero has no sign.
TEST(CsvNumbers, NumbersBeyondAFloatAreWrittenWholeAndZeroHasNoSign) {
    EXPECT_EQ(measured_text(1e300), shortest_text(1e300));
    EXPECT_EQ(measured_text(-1e-300), shortest_text(-1e-300));
    EXPECT_EQ(measured_text(-0.0), "0");
    EXPECT_EQ(measured_text(0.1), "0.1");
    EXPECT_EQ(measured_text(13.5 + double(0.05f)), "13.55");
}

// Any bits at all, through the samples' CSV and a float through the last line.
TEST(CsvNumbers, RandomValuesOfEveryMagnitudeReadBack) {
    std::mt19937_64 g(77);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-100, 100);
    std::vector<EnergySample> samples;
    std::vector<float> counts;
    for (int i = 0; i < 2000; ++i) {
        double v[7];
        for (double& x : v) {
            x = std::ldexp(mantissa(g), exponent(g));
        }
        samples.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
        counts.push_back(static_cast<float>(v[0] * 1e6));
    }
    const std::vector<std::string> lines = lines_of(trajectory_samples_csv(samples));
    ASSERT_EQ(lines.size(), samples.size() + 1);
    for (size_t i = 0; i < samples.size(); ++i) {
        const EnergySample& x = samples[i];
        expect_shortest_and_read_back(lines[i + 1], {units::femtoseconds_of_time(x.time), angstrom(x.r_ab),
                                                     angstrom(x.r_bc), angstrom(x.r_ac), x.potential, x.kinetic,
                                                     x.total});
    }
    for (const float count : {0.0f, 3.0f, 2001.0f, 0.1f, counts[0], counts[1], counts[2]}) {
        std::string total;
        append_series_csv_total(total, count, 12);
        const std::vector<std::string> f = split(total.substr(0, total.size() - 1));
        ASSERT_EQ(f.size(), 4u) << total;
        float read = 0;
        ASSERT_TRUE(read_back(f[1], read)) << total;
        EXPECT_TRUE(same_bits(read, count)) << total;
        EXPECT_EQ(f[1], shortest_float_text(count));
    }
    std::string total;
    append_series_csv_total(total, 0.1f, 12);
    EXPECT_EQ(total, "reactive_count,0.1,of,12\n") << "a float field: the shortest text of the float";
}

// The scan's numbers, the probabilities and cross sections included.
TEST(CsvNumbers, TheScansFieldsReadBackAsStored) {
    ScanPlan plan;
    plan.transition_states = {0, 100};
    plan.energies = {12.5, 0.1};
    plan.impact_parameters = {0.0, 0.3, 1.7};
    plan.trajectories = 2001;
    ScanCounts counts;
    counts.trajectories.assign(12, 2001);
    counts.reactive = {2001, 1500, 7, 900, 300, 0, 1, 2, 3, 1000, 999, 96};
    const std::vector<std::string> lines = lines_of(scan_csv(plan, counts));
    ASSERT_EQ(lines.size(), 1u + 12u + 1u + 4u);
    for (size_t p = 0; p < 12; ++p) {
        const ScanPoint point = scan_point(plan, static_cast<int64_t>(p));
        const ProbabilityInterval w = wilson_interval(counts.reactive[p], counts.trajectories[p]);
        expect_shortest_and_read_back(lines[1 + p], {static_cast<double>(point.transition_state), point.energy,
                                                     point.impact_parameter, 2001.0,
                                                     static_cast<double>(counts.reactive[p]), w.probability, w.low,
                                                     w.high},
                                      5);
    }
    for (size_t row = 0; row < 4; ++row) {
        const std::vector<std::string> f = split(lines[14 + row]);
        ASSERT_EQ(f.size(), 5u);
        for (size_t i = 1; i < f.size(); ++i) {
            double read = 0;
            ASSERT_TRUE(read_back(f[i], read)) << lines[14 + row];
            EXPECT_EQ(f[i], i == 1 ? shortest_text(read) : measured_text(read)) << lines[14 + row];
        }
    }
}

}  // namespace
}  // namespace zx::test
