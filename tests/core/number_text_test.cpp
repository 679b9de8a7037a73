// Numbers read from typed text and written as text.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/batch_options.h"
#include "core/number_text.h"
#include "tests/support/c_locale.h"

namespace zx::test {
namespace {

struct ParseRow {
    const char* text;
    bool accepted;
    double value;
};

const ParseRow parse_rows[] = {
    {"16.", true, 16.0},     {"  16.  ", true, 16.0},  {"1.5e1", true, 15.0},  {"1.5E1", true, 15.0},
    {"1.5d1", true, 15.0},   {"+2.5", true, 2.5},      {"-0.75", true, -0.75}, {".5", true, 0.5},
    {"12", true, 12.0},      {"\t3\t", true, 3.0},     {"", false, 0},         {"   ", false, 0},
    {"-", false, 0},         {"+", false, 0},          {"+-1", false, 0},      {"+-5", false, 0},
    {"-+5", false, 0},       {"++5", false, 0},        {"--5", false, 0},      {"1.2.3", false, 0},
    {"12 13", false, 0},     {"abc", false, 0},        {"1e999", false, 0},    {"inf", false, 0},
    {"nan", false, 0},       {"0x10", false, 0},       {"1,5", false, 0},      {"+inf", false, 0},
};

TEST(FreeFormatReal, ReadsNumbersAsTyped) {
    for (const ParseRow& row : parse_rows) {
        double value = -99.0;
        EXPECT_EQ(parse_free_format_real(row.text, value), row.accepted) << "'" << row.text << "'";
        EXPECT_EQ(value, row.accepted ? row.value : -99.0) << "'" << row.text << "'";
    }
}

// The batch runner reads --impact as the chooser reads b=: the same texts
// are taken, with the same values.
TEST(FreeFormatReal, TheBatchRunnerReadsTheSameNumbers) {
    for (const ParseRow& row : parse_rows) {
        BatchOptions options;
        std::string error;
        const bool taken = parse_batch_options({"22", "--impact", row.text}, options, error);
        EXPECT_EQ(taken, row.accepted) << "'" << row.text << "': " << error;
        if (taken) {
            EXPECT_EQ(options.impact_parameter, row.value) << "'" << row.text << "'";
        }
    }
}

// Whole numbers under each rule for their sign: a shard file's "-5" but not
// "+5", a typed count's "+5" but not "-5", and "+-5" under none.
struct WholeRow {
    const char* text;
    bool minus, plus, plus_or_minus;  // accepted under each rule
    int64_t value;                    // the value read where accepted
};

const WholeRow whole_rows[] = {
    {"42", true, true, true, 42},
    {"+42", false, true, true, 42},
    {"-42", true, false, true, -42},
    {"-0", true, false, true, 0},
    {"+-5", false, false, false, 0},
    {"-+5", false, false, false, 0},
    {"++5", false, false, false, 0},
    {"", false, false, false, 0},
    {"+", false, false, false, 0},
    {"-", false, false, false, 0},
    {" 5", false, false, false, 0},
    {"5 ", false, false, false, 0},
    {"5x", false, false, false, 0},
    {"1e3", false, false, false, 0},
    {"9223372036854775807", true, true, true, INT64_MAX},
    {"9223372036854775808", false, false, false, 0},
};

TEST(WholeNumber, EachSignRuleTakesItsTexts) {
    const std::pair<WholeSign, bool WholeRow::*> rules[] = {
        {WholeSign::minus, &WholeRow::minus},
        {WholeSign::plus, &WholeRow::plus},
        {WholeSign::plus_or_minus, &WholeRow::plus_or_minus},
    };
    for (const WholeRow& row : whole_rows) {
        for (const auto& [sign, accepted] : rules) {
            int64_t value = -99;
            EXPECT_EQ(parse_whole_number(row.text, value, sign), row.*accepted)
                << "'" << row.text << "' rule " << static_cast<int>(sign);
            if (row.*accepted) {
                EXPECT_EQ(value, row.value) << "'" << row.text << "'";
            }
        }
    }
    // An unsigned type never takes a minus, whatever the rule.
    uint64_t u = 7;
    EXPECT_FALSE(parse_whole_number("-1", u, WholeSign::plus_or_minus));
    EXPECT_TRUE(parse_whole_number("+18446744073709551615", u, WholeSign::plus));
    EXPECT_EQ(u, UINT64_MAX);
}

TEST(WholeNumber, TwoDigitsForDatesAndTimes) {
    const std::pair<int, const char*> rows[] = {{0, "00"}, {7, "07"}, {10, "10"}, {99, "99"}, {100, "**"}, {-1, "**"}};
    for (const auto& [value, text] : rows) EXPECT_EQ(two_digits(value), text) << value;
}

struct TextRow {
    double value;
    int precision;
    const char* fixed;    // "%.*f"
    const char* general;  // "%.*g"
};

const TextRow text_rows[] = {
    {13.86, 2, "13.86", "14"},           {16.0, 3, "16.000", "16"},
    {30.0 / 0.99f, 3, "30.303", "30.3"}, {-0.5, 6, "-0.500000", "-0.5"},
    {0.125, 2, "0.12", "0.12"},          {2.5, 0, "2", "2"},
    {-0.0, 1, "-0.0", "-0"},             {1.0 / 3.0, 9, "0.333333333", "0.333333333"},
    {3.4e38, 1, "339999999999999996123846586046231871488.0", "3e+38"},
    {1.23456789012e-5, 9, "0.000012346", "1.23456789e-05"},
};

// The digits are those of the C library's "%.*f" and "%.*g" in the C locale.
TEST(NumberText, WritesAsTheCLibraryDoesInTheCLocale) {
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    for (const TextRow& row : text_rows) {
        char expected[512];
        std::snprintf(expected, sizeof expected, "%.*f", row.precision, row.value);
        EXPECT_EQ(fixed_text(row.value, row.precision), expected) << row.value;
        EXPECT_EQ(fixed_text(row.value, row.precision), row.fixed) << row.value;
        const int digits = row.precision < 1 ? 1 : row.precision;
        std::snprintf(expected, sizeof expected, "%.*g", digits, row.value);
        EXPECT_EQ(general_text(row.value, digits), expected) << row.value;
    }
    EXPECT_EQ(shortest_text(3.4e38), "3.4e+38");
    EXPECT_EQ(shortest_text(-1.7e38), "-1.7e+38");
}

// Under a locale with a decimal comma every number is still written and
// read with a point, and a comma is still no number.
TEST(NumberText, KeepsThePointUnderADecimalCommaLocale) {
    for (const char* name : test::comma_locales) {
        test::CommaLocale locale(name);
        if (!locale.available()) GTEST_SKIP() << locale.why_not();
        for (const TextRow& row : text_rows) {
            EXPECT_EQ(fixed_text(row.value, row.precision), row.fixed) << name << " " << row.value;
        }
        EXPECT_EQ(general_text(0.1234567891, 9), "0.123456789") << name;
        EXPECT_EQ(shortest_text(30.5), "30.5") << name;
        for (const ParseRow& row : parse_rows) {
            double value = -99.0;
            EXPECT_EQ(parse_free_format_real(row.text, value), row.accepted) << name << " '" << row.text << "'";
            EXPECT_EQ(value, row.accepted ? row.value : -99.0) << name << " '" << row.text << "'";
        }
    }
}

}  // namespace
}  // namespace zx::test
