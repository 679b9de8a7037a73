// Fixed-width number fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/format.h"
#include "tests/support/c_locale.h"

namespace zx::test {
namespace {

struct FixedCase {
    const char* name;
    double value;
    int w, d;
    const char* expected;
};

class FixedField : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedField, WritesTheExpectedCharacters) {
    const FixedCase& c = GetParam();
    EXPECT_EQ(format_f(c.value, c.w, c.d), c.expected);
}

const FixedCase fixed_cases[] = {
    FixedCase{"f63_fits_exactly", 99.999, 6, 3, "99.999"},
    FixedCase{"f63_too_wide", 100.0, 6, 3, "******"},
    FixedCase{"f63_negative_too_wide", -10.0, 6, 3, "******"},
    FixedCase{"f63_leading_zero", 0.5, 6, 3, " 0.500"},
    FixedCase{"f62_rounds", 13.86, 6, 2, " 13.86"},
    FixedCase{"f62_rounds_up", 13.857, 6, 2, " 13.86"},
    FixedCase{"f86_fraction", 0.1234567, 8, 6, "0.123457"},
    FixedCase{"f86_negative_drops_zero", -0.5, 8, 6, "-.500000"},
    FixedCase{"f86_too_wide", 12.5, 8, 6, "********"},
    FixedCase{"f43_no_room_for_zero", 0.25, 4, 3, ".250"},
    FixedCase{"f73_negative", -1.5, 7, 3, " -1.500"},
    FixedCase{"f73_rounds_to_carry", 9.9996, 7, 3, " 10.000"},
    FixedCase{"f50_keeps_point", 3.0, 5, 0, "   3."},
    FixedCase{"f74_impact", 0.35, 7, 4, " 0.3500"},
    FixedCase{"f73_energy", 16.0, 7, 3, " 16.000"},
    FixedCase{"zero_width", 1.0, 0, 2, ""},
    FixedCase{"nan", std::nan(""), 6, 2, "   NaN"},
    FixedCase{"infinity_narrow", -HUGE_VAL, 5, 2, " -Inf"},
};

INSTANTIATE_TEST_SUITE_P(Table, FixedField, ::testing::ValuesIn(fixed_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fields keep their point when the C library's locale writes a decimal
// comma (Qt sets the locale from the environment).
TEST(FixedFieldLocale, IsTheSameUnderADecimalCommaLocale) {
    for (const char* name : test::comma_locales) {
        test::CommaLocale locale(name);
        if (!locale.available()) GTEST_SKIP() << locale.why_not();
        for (const FixedCase& c : fixed_cases) EXPECT_EQ(format_f(c.value, c.w, c.d), c.expected) << name << " " << c.name;
    }
}

struct IntegerCase {
    const char* name;
    long long value;
    int w;
    const char* expected;
};

class IntegerField : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerField, WritesTheExpectedCharacters) {
    const IntegerCase& c = GetParam();
    EXPECT_EQ(format_i(c.value, c.w), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, IntegerField,
                         ::testing::Values(IntegerCase{"i5_small", 7, 5, "    7"}, IntegerCase{"i5_full", 12345, 5, "12345"},
                                           IntegerCase{"i5_too_wide", 123456, 5, "*****"},
                                           IntegerCase{"i5_negative", -1234, 5, "-1234"},
                                           IntegerCase{"i5_negative_too_wide", -12345, 5, "*****"},
                                           IntegerCase{"i2_month", 12, 2, "12"}, IntegerCase{"i1_digit", 0, 1, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextFields, BlanksAndPadding) {
    EXPECT_EQ(blanks(3), "   ");
    EXPECT_EQ(blanks(0), "");
    EXPECT_EQ(blanks(-2), "");
    EXPECT_EQ(pad_to("Done", 6), "Done  ");
    EXPECT_EQ(pad_to("Trajectory", 4), "Traj");
    EXPECT_EQ(pad_to("", 2), "  ");
}

}  // namespace
}  // namespace zx::test
