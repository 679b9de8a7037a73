// The texts around the trajectories: series header, trajectory label, "Done".
#include <gtest/gtest.h>

#include "display/case_line.h"
#include "display/series_texts.h"
#include "platform/inspection.h"
#include "tests/display/display_fixture.h"

namespace zx::test {
namespace {

struct StampRow {
    LocalDateTime when;
    const char* expected;  // the first 25 of the 50 characters, 7X before the I3 hour
};

TEST(TimeStamp, DateHasNoBlankInsideAndTheTimeKeepsItsColumn) {
    const StampRow rows[] = {
        {{2026, 12, 21, 13, 5, 0}, "  12/21/2026" "       " " 13:05"},
        {{2027, 1, 5, 9, 0, 0}, "  01/05/2027" "       " "  9:00"},
        {{2030, 10, 9, 0, 59, 0}, "  10/09/2030" "       " "  0:59"},
    };
    for (const StampRow& row : rows) {
        const std::string stamp = time_stamp_text(row.when);
        ASSERT_EQ(stamp.size(), 50u);
        EXPECT_EQ(stamp.substr(0, 25), row.expected);
        EXPECT_EQ(stamp.find_first_not_of(' ', 25), std::string::npos) << stamp;
    }
}

struct RecordRow {
    int case_code;
    double energy, impact;
    const char* expected;
};

TEST(EnergyRecord, FieldsAreSeparatedByBlanks) {
    const RecordRow rows[] = {
        {22, 25.0, 0.5, " energy= 25.000 impact = 0.5000"},
        {22, 100.0, -1.25, " energy=100.000 impact =-1.2500"},
        {4, 16.0, 0.0, " energy=  16.000  "},
        {0, 7.6, 0.0, " energy=   7.600  "},
    };
    for (const RecordRow& row : rows) {
        Simulation s{};
        simulation_defaults(s);
        s.run.case_code = row.case_code;
        s.collision.energy = row.energy;
        s.collision.impact_parameter = row.impact;
        EXPECT_EQ(energy_record(s), row.expected) << row.case_code;
    }
}

class TrajectoryLabel : public DisplayTest {
protected:
    // Palette entries of the ink in the label's cells (row 3, from column 25).
    static Rgb label_ink() {
        const Rgb paper = canvas_pixel(positions, 24 * 10, 2 * 18);
        for (int y = 2 * 18; y < 3 * 18; ++y)
            for (int x = 24 * 10; x < 34 * 10; ++x)
                if (canvas_pixel(positions, x, y) != paper) return canvas_pixel(positions, x, y);
        return paper;
    }
};

// The label of trajectory n comes before its colour is taken, and is drawn
// in that colour all the same, also where 1 wraps round to 13.
TEST_F(TrajectoryLabel, IsDrawnInTheColourOfTheTrajectoryItNames) {
    setup_plot_windows(sim, display_state);
    for (int colour_before : {6, 2, 1, 13}) {
        display_state.trajectory_colour = colour_before;
        sim.run.trajectory_index = 7;
        write_trajectory_label(sim, display_state);
        EXPECT_EQ(text_row(positions, 3).substr(24, 16), "Trajectory     7");
        start_trajectory_display(sim, display_state);
        EXPECT_EQ(label_ink(), ProgramPalette[display_state.trajectory_colour]) << colour_before;
    }
}

}  // namespace
}  // namespace zx::test
