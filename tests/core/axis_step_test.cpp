#include <gtest/gtest.h>

#include "core/axis_step.h"

namespace zx::test {
namespace {

struct StepRow {
    const char* name;
    double rough, slack, step;
};

// The step never falls below the rough step, and the slack lets a rough
// step a hair above 1, 2 or 5 times the decade keep that step.
const StepRow step_rows[] = {
    {"one", 1.0, 1.0, 1.0},
    {"just above one", 1.01, 1.0, 2.0},
    {"two", 2.0, 1.0, 2.0},
    {"three", 3.0, 1.0, 5.0},
    {"seven", 7.0, 1.0, 10.0},
    {"small", 0.15, 1.0, 0.2},
    {"large", 4200.0, 1.0, 5000.0},
    {"a hair above two, no slack", 2.0000001, 1.0, 5.0},
    {"a hair above two, with slack", 2.0000001, 1.0000001, 2.0},
};

TEST(AxisStep, OneTwoOrFiveTimesAPowerOfTen) {
    for (const StepRow& row : step_rows)
        EXPECT_DOUBLE_EQ(one_two_five_step(row.rough, row.slack), row.step) << row.name;
}

}  // namespace
}  // namespace zx::test
