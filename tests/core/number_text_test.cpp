// Numbers read from typed text and written as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/batch_options.h"
#include "core/number_text.h"

namespace zx {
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

}  // namespace
}  // namespace zx
