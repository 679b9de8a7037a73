// The numbers of a scan: grid lists, the Wilson interval, the cross section.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/number_text.h"
#include "core/scan_grid.h"

namespace zx::test {
namespace {

struct ListRow {
    const char* name;
    const char* text;
    std::vector<double> values;
};

void PrintTo(const ListRow& row, std::ostream* os) { *os << row.name; }

class GridList : public ::testing::TestWithParam<ListRow> {};

// Values compare exactly: a grid point must be the very number that the
// same value typed alone gives.
TEST_P(GridList, GivesExactlyTheseValues) {
    // The size is asserted before the values are compared, because the loop indexes both lists by
    // the length of the parsed one.
    const ListRow& row = GetParam();
    std::vector<double> values;
    std::string error;
    ASSERT_TRUE(parse_scan_list(row.text, values, error)) << error;
    ASSERT_EQ(values.size(), row.values.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], row.values[i]) << "value " << i;
}

// A range includes its end only when a step lands on it: 0:1:0.3 stops at 0.9, since the next
// point would be 1.2, and a step longer than the range leaves just the start. Values keep the
// order in which they are typed, and ranges and single values may be mixed in one list.
INSTANTIATE_TEST_SUITE_P(
    Lists, GridList,
    ::testing::Values(
        ListRow{"single", "25", {25.0}},
        ListRow{"d_exponent_and_leading_plus", "16.,1.5d1,+2,1e1", {16.0, 15.0, 2.0, 10.0}},
        ListRow{"blanks_around_values", " 10 , 20 ", {10.0, 20.0}},
        ListRow{"comma_list_keeps_order", "30,10,20", {30.0, 10.0, 20.0}},
        ListRow{"integer_range", "10:14:1", {10, 11, 12, 13, 14}},
        // 0.1 + 2 * 0.1 is 0.30000000000000004 in doubles; the range counts in decimals.
        ListRow{"tenths_keep_their_last_point", "0.1:0.3:0.1", {0.1, 0.2, 0.3}},
        ListRow{"tenths_from_zero", "0:0.7:0.1", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}},
        ListRow{"end_off_the_grid", "0:1:0.3", {0, 0.3, 0.6, 0.9}},
        ListRow{"end_equal_start", "5:5:1", {5.0}},
        ListRow{"step_larger_than_range", "5:6:10", {5.0}},
        ListRow{"mixed_digits", "1.25:2:0.25", {1.25, 1.5, 1.75, 2.0}},
        ListRow{"exponents", "1e-3:3e-3:1e-3", {0.001, 0.002, 0.003}},
        ListRow{"negative_start", "-0.2:0.2:0.2", {-0.2, 0.0, 0.2}},
        ListRow{"range_then_values", "0:1:0.5,2.5", {0, 0.5, 1, 2.5}},
        ListRow{"negative_zero_is_zero", "-0", {0.0}}));

// -0.0 == 0.0 holds, so the exact comparisons of the table cannot see a wrong sign. Index 0 is the
// typed "-0" and index 2 the end of the range, reached by stepping up from -0.1.
TEST(GridList, NegativeZeroHasNoSign) {
    std::vector<double> values;
    std::string error;
    ASSERT_TRUE(parse_scan_list("-0,-0.1:0:0.1", values, error)) << error;
    for (double v : {values[0], values[2]}) EXPECT_FALSE(std::signbit(v));
}

// Both ends count, so a range has (to - from) / step + 1 points: 1 to 1000000 is exactly a million
// and passes, while 0 to 1000000 is one more and is refused.
TEST(GridList, AMillionPointsIsTheLimit) {
    std::vector<double> values;
    std::string error;
    ASSERT_TRUE(parse_scan_list("1:1000000:1", values, error)) << error;
    EXPECT_EQ(values.size(), 1000000u);
    EXPECT_EQ(values.back(), 1000000.0);
    EXPECT_FALSE(parse_scan_list("0:1000000:1", values, error));
    EXPECT_NE(error.find("more than a million"), std::string::npos) << error;
}

struct BadListRow {
    const char* name;
    const char* text;
    const char* message_part;
};

void PrintTo(const BadListRow& row, std::ostream* os) { *os << row.name; }

class BadGridList : public ::testing::TestWithParam<BadListRow> {};

// The message must stay on one line even when the text holds a line break, so control characters
// have to be quoted as escapes.
TEST_P(BadGridList, IsRefusedOnOneLine) {
    const BadListRow& row = GetParam();
    std::vector<double> values;
    std::string error;
    EXPECT_FALSE(parse_scan_list(row.text, values, error));
    EXPECT_NE(error.find(row.message_part), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The expected parts also fix which error wins. 30:10:-1 is reported for its step and not as
// reversed, so the step is checked first. 0:1:1e-7 would have 10000001 points, and 0:1e300:1e-300
// has a ratio of 1e600, which no double can hold, yet it must get the same message as any other
// oversized range.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadGridList,
    ::testing::Values(
        BadListRow{"empty", "", "empty"},
        BadListRow{"blank", "  ", "empty"},
        BadListRow{"empty_item", "10,,20", "empty value"},
        BadListRow{"trailing_comma", "10,", "empty value"},
        BadListRow{"not_a_number", "ten", "not a finite number"},
        BadListRow{"plus_minus", "+-5", "not a finite number"},
        BadListRow{"infinite", "inf", "not a finite number"},
        BadListRow{"overflow", "1e999", "not a finite number"},
        BadListRow{"two_points", "1..2", "not a finite number"},
        BadListRow{"two_parts_only", "10:20", "not FROM:TO:STEP"},
        BadListRow{"four_parts", "1:2:3:4", "not FROM:TO:STEP"},
        BadListRow{"missing_start", ":20:1", "start '' is not a finite number"},
        BadListRow{"bad_end", "10:x:1", "end 'x'"},
        BadListRow{"reversed", "30:10:1", "reversed"},
        BadListRow{"zero_step", "10:30:0", "step of '10:30:0' must be more than 0"},
        BadListRow{"negative_step", "30:10:-1", "must be more than 0"},
        BadListRow{"too_many_points", "0:1:1e-7", "more than a million"},
        BadListRow{"absurd_range", "0:1e300:1e-300", "more than a million"},
        BadListRow{"control_character_quoted", "1\n2", "'1\\n2'"}));

struct WilsonRow {
    const char* name;
    int64_t reactive, trials;
    double low, high;
};

void PrintTo(const WilsonRow& row, std::ostream* os) { *os << row.name; }

class Wilson : public ::testing::TestWithParam<WilsonRow> {};

// Worked by hand from p, n and z = 1.959964: centre (p + z^2/2n)/(1 + z^2/n),
// half width z sqrt(p(1-p)/n + z^2/4n^2)/(1 + z^2/n).
TEST_P(Wilson, MatchesTheWorkedInterval) {
    const WilsonRow& row = GetParam();
    const ProbabilityInterval interval = wilson_interval(row.reactive, row.trials);
    EXPECT_DOUBLE_EQ(interval.probability, static_cast<double>(row.reactive) / row.trials);
    EXPECT_NEAR(interval.low, row.low, 1e-9);
    EXPECT_NEAR(interval.high, row.high, 1e-9);
    // The interval must contain the measured fraction. This is checked apart from the worked ends
    // because a rounding error at 0 of n or n of n could push an end just past it.
    EXPECT_LE(interval.low, interval.probability);
    EXPECT_GE(interval.high, interval.probability);
}

// Five of twenty, with z^2 = 3.841459: the centre is (0.25 + 0.09604) / 1.19207 = 0.29028 and the
// half width 0.17842, which gives 0.11186 to 0.46870. None of ten gives 3.841459 / 13.841459 =
// 0.27753 as its upper end.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, Wilson,
    ::testing::Values(
        // 0 of n: [0, z^2/(n + z^2)]; n of n: [n/(n + z^2), 1].
        WilsonRow{"none_of_ten", 0, 10, 0.0, 0.2775327999},
        WilsonRow{"ten_of_ten", 10, 10, 0.7224672001, 1.0},
        WilsonRow{"one_of_ten", 1, 10, 0.0178762131, 0.4041500268},
        WilsonRow{"five_of_twenty", 5, 20, 0.1118617014, 0.4687008776},
        WilsonRow{"none_of_a_series", 0, 2001, 0.0, 0.0019160911},
        WilsonRow{"all_of_a_series", 2001, 2001, 0.9980839089, 1.0}));

// The table allows 1e-9, which would hide a tiny negative low end or a high end just short of 1.
// These two ends are therefore compared exactly.
TEST(Wilson, EndsAreExactAtNoneAndAll) {
    EXPECT_EQ(wilson_interval(0, 7).low, 0.0);
    EXPECT_EQ(wilson_interval(7, 7).high, 1.0);
}

// The cross section is the integral of 2 pi b P(b). With P = 1 the integrand is a straight line,
// which the trapezoid rule integrates without error on any spacing, so even the uneven third grid
// must give pi b_max^2. The grids start at 0, as the full disc requires, and the tolerance grows
// with the area.
TEST(CrossSection, ConstantProbabilityOneGivesTheDisc) {
    for (const char* grid : {"0:2:0.5", "0:3.5:0.1", "0,0.7,1.2,3"}) {
        std::vector<double> b;
        std::string error;
        ASSERT_TRUE(parse_scan_list(grid, b, error)) << error;
        const std::vector<double> p(b.size(), 1.0);
        const double b_max = b.back();
        EXPECT_NEAR(trapezoid_cross_section(b, p), std::numbers::pi * b_max * b_max, 1e-12 * b_max * b_max) << grid;
    }
}

// The points are given out of order, so each probability has to move with its impact parameter
// when they are sorted. A single point spans no interval and gives 0 even where the probability is
// 1.
TEST(CrossSection, TrapezoidRuleOverTheSortedGrid) {
    // P = 1 at b = 0, 0.5 at b = 1, 0 at b = 2: 2 pi (0.25 + 0.25) = pi.
    EXPECT_NEAR(trapezoid_cross_section({2.0, 0.0, 1.0}, {0.0, 1.0, 0.5}), std::numbers::pi, 1e-12);
    EXPECT_EQ(trapezoid_cross_section({1.0}, {1.0}), 0.0);
}

TEST(NumberText, WrittenWithADotAndReadBack) {
    // 0.3 has no exact double, yet the shortest text must show the digits as typed and not a long
    // expansion. Whole numbers are written without a point.
    EXPECT_EQ(shortest_text(0.3), "0.3");
    EXPECT_EQ(shortest_text(10.0), "10");
    EXPECT_EQ(fixed_text(0.25, 6), "0.250000");
    EXPECT_EQ(fixed_text(1.0 / 3.0, 6), "0.333333");
}

}  // namespace
}  // namespace zx::test
