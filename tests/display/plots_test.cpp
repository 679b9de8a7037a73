// Paths over the maps, positions against time, and the two-atom well.
#include <cmath>

#include <gtest/gtest.h>

#include "display/pixels.h"
#include "display/plots.h"
#include "platform/inspection.h"
#include "tests/display/display_fixture.h"

namespace zx::test {
namespace {

constexpr Rgb grey = 0xEEEEEE;

// A hand-made collinear state: bond lengths along x, nothing along y.
void put_bonds(Simulation& sim, float r_ab, float r_bc) {
    TrajectoryState& t = sim.trajectory;
    t.position[0][0] = r_ab;
    t.position[0][1] = 0;
    t.position[1][0] = r_bc;
    t.position[1][1] = 0;
}

void put_times(Simulation& sim, double previous, double now) {
    sim.trajectory.previous_time = previous;
    sim.trajectory.time = now;
}

Rgb palette(int index) { return ProgramPalette[index]; }

int count_pixels(int unit, Rgb colour, int width = 760, int height = 420) {
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) n += canvas_pixel(unit, x, y) == colour;
    return n;
}

class PathTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        fresh_window(potential_map, grey);
        fresh_window(mass_weighted, grey);
        display_state.trajectory_colour = 5;
        sim.trajectory.line_restart = true;
    }
};

TEST_F(PathTest, FirstCallOfATrajectoryOnlyMovesAndTheSecondDrawsInItsColour) {
    put_bonds(sim, 8, 3);
    plot_three_atom_paths(sim, display_state);
    EXPECT_EQ(count_pixels(potential_map, palette(5)), 0);
    EXPECT_EQ(count_pixels(mass_weighted, palette(5)), 0);
    EXPECT_FALSE(sim.trajectory.line_restart);

    put_bonds(sim, 7, 3);
    plot_three_atom_paths(sim, display_state);
    // Plain: x = 33 r_bc = 99, y from 350 - 264 = 86 to 350 - 231 = 119.
    EXPECT_EQ(canvas_pixel(potential_map, 99, 86), palette(5));
    EXPECT_EQ(canvas_pixel(potential_map, 99, 119), palette(5));
    EXPECT_EQ(count_pixels(potential_map, palette(5)), 34);
    // Skewed: x = trunc(33 (r_ab cos + r_bc)), y = trunc(350 - sin (33 r_ab)).
    EXPECT_EQ(canvas_pixel(mass_weighted, 112, 86), palette(5));
    EXPECT_EQ(canvas_pixel(mass_weighted, 110, 119), palette(5));
}

TEST_F(PathTest, PointOutsideTheLimitsInterruptsThePathUntilItComesBack) {
    put_bonds(sim, 9.5f, 3);
    plot_three_atom_paths(sim, display_state);
    put_bonds(sim, 9.9f, 3);  // the limit itself still draws
    plot_three_atom_paths(sim, display_state);
    const int at_limit = count_pixels(potential_map, palette(5));
    EXPECT_GT(at_limit, 0);

    put_bonds(sim, 10.5f, 4);  // outside: the pen only moves
    plot_three_atom_paths(sim, display_state);
    EXPECT_EQ(count_pixels(potential_map, palette(5)), at_limit);

    put_bonds(sim, 9.0f, 4);   // back inside: drawn from the point outside
    plot_three_atom_paths(sim, display_state);
    EXPECT_EQ(canvas_pixel(potential_map, 132, to_pixel(350 - 33 * 10.5)), palette(5));
    EXPECT_EQ(canvas_pixel(potential_map, 132, 53), palette(5));
}

TEST_F(PathTest, TwoAtomPathIsADotAtTheStartAndOutsideTheSquareAroundB) {
    use_case(0);
    sim.trajectory.position[0][0] = -4;  // A at X = 4, Y = 0.5 from B
    sim.trajectory.position[0][1] = -0.5f;
    put_times(sim, 0, 0);
    plot_two_atom_path(sim, display_state);
    EXPECT_EQ(count_pixels(potential_map, palette(5)), 1);
    EXPECT_EQ(canvas_pixel(potential_map, 335 + 132, to_pixel(170 + 16.5)), palette(5));

    sim.trajectory.position[0][0] = -5;
    put_times(sim, 0.01, 0.02);
    plot_two_atom_path(sim, display_state);
    EXPECT_EQ(count_pixels(potential_map, palette(5)), 34);

    sim.trajectory.position[0][0] = -9.6f;  // beyond 9.5: a lone dot
    plot_two_atom_path(sim, display_state);
    EXPECT_EQ(count_pixels(potential_map, palette(5)), 35);
    EXPECT_EQ(canvas_pixel(potential_map, to_pixel(335 + 33 * 9.6f), 186), palette(5));
}

class PositionsTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        fresh_window(positions, grey);
        display_state.trajectory_colour = 13;
    }
};

TEST_F(PositionsTest, AtTimeZeroEveryCurveStartsWithASinglePixel) {
    put_bonds(sim, 8, 2);
    sim.trajectory.start_r_ab = 8;
    sim.trajectory.start_r_bc = 2;
    put_times(sim, 0, 0);
    plot_three_atom_positions(sim, display_state);
    // s_B = (8 - 2)/21, s_A = s_B - 8, s_C = s_B + 2.
    EXPECT_EQ(count_pixels(positions, palette(13)), 3);
    EXPECT_EQ(canvas_pixel(positions, 30, to_pixel(175 - 17 * (6.0f / 21 - 8))), palette(13));
    EXPECT_EQ(sim.trajectory.start_r_ab, 8);
    EXPECT_EQ(sim.trajectory.r_ab, 8);
    EXPECT_EQ(sim.trajectory.r_bc, 2);
}

TEST_F(PositionsTest, CurveOfAIsLeftOutBelowMinusTenAndResumesFromItsLastPoint) {
    sim.trajectory.start_r_ab = 12;
    sim.trajectory.start_r_bc = 2;
    put_bonds(sim, 11, 2);  // s_A = (11 - 2)/21 - 11 = -10.57
    put_times(sim, 1.0, 1.1);
    plot_three_atom_positions(sim, display_state);
    EXPECT_EQ(count_pixels(positions, palette(13), 760, 600), 2 * 5);  // B and C only
    put_bonds(sim, 9, 2);   // s_A = -8.67: the segment from the old point is drawn
    put_times(sim, 1.1, 1.2);
    plot_three_atom_positions(sim, display_state);
    EXPECT_EQ(canvas_pixel(positions, 74, to_pixel(175 - 17.0 * float(9.0 / 21 - 11))), palette(13));
    EXPECT_EQ(canvas_pixel(positions, 78, to_pixel(175 - 17.0 * float(7.0 / 21 - 9))), palette(13));
}

TEST_F(PositionsTest, AssociationTruncatesTowardZeroAndDrawsTheLowerCurveInFifteen) {
    use_case(0);
    display_state.trajectory_colour = 3;
    sim.trajectory.start_r_ab = 6;
    sim.trajectory.position[0][0] = 6;
    put_times(sim, 0.01, 0.02);  // 30 + 40 * 0.02 = 30.8 gives column 30
    plot_association_positions(sim, display_state);
    EXPECT_EQ(canvas_pixel(positions, 30, 145), palette(3));
    EXPECT_EQ(canvas_pixel(positions, 30, 205), palette(15));
    EXPECT_EQ(canvas_pixel(positions, 31, 145), grey);
    EXPECT_EQ(to_pixel(175 - 5 * 35.3), -1);
}

TEST_F(PositionsTest, DissociationWithColourThirteenDrawsTheUpperCurveInFourteen) {
    use_case(1);
    sim.trajectory.start_r_ab = 2;
    sim.trajectory.position[0][0] = 2;
    put_times(sim, 1, 2);  // columns 36 to 42 on rows 145 and 205
    plot_dissociation_positions(sim, display_state);
    EXPECT_EQ(canvas_pixel(positions, 36, 145), palette(14));
    EXPECT_EQ(canvas_pixel(positions, 42, 145), palette(14));
    EXPECT_EQ(canvas_pixel(positions, 42, 205), palette(13));
}

TEST(PixelConversion, TruncatesTowardZeroAndPinsValuesBeyondSixteenBits) {
    struct Row { const char* name; double value; int pixel; };
    const Row rows[] = {
        {"positive_fraction", 30.8, 30},        {"negative_fraction", -1.5, -1},
        {"just_below_one", 0.99, 0},            {"just_above_minus_one", -0.99, 0},
        {"far_right_does_not_wrap", 65636.0, 32767}, {"far_left_does_not_wrap", -65636.0, -32768},
        {"not_a_number", std::nan(""), -32768},
    };
    for (const Row& r : rows) EXPECT_EQ(to_pixel(r.value), r.pixel) << r.name;
}

struct SquareCase {
    const char* name;
    Rgb colour;
    int x1, y1, x2, y2;
    Rgb outside;  // what lies just beyond the top-left corner
};

class TwoAtomWell : public DisplayTest, public ::testing::WithParamInterface<SquareCase> {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        use_case(0);
        fresh_window(potential_map, grey);
        draw_two_atom_well();
        save_png(potential_map, "two_atom_well");
    }
};

TEST_P(TwoAtomWell, SquareCoversItsCornersAndNoMore) {
    const SquareCase& c = GetParam();
    EXPECT_EQ(canvas_pixel(potential_map, c.x1, c.y1), c.colour);
    EXPECT_EQ(canvas_pixel(potential_map, c.x2, c.y2), c.colour);
    EXPECT_EQ(canvas_pixel(potential_map, c.x1 - 1, c.y1), c.outside);
    EXPECT_EQ(canvas_pixel(potential_map, c.x2 + 1, c.y2), c.outside);
    EXPECT_EQ(canvas_pixel(potential_map, c.x1, c.y1 - 1), c.outside);
}

INSTANTIATE_TEST_SUITE_P(
    Squares, TwoAtomWell,
    ::testing::Values(SquareCase{"outer_minus_3", 0xCCCCCC, 209, 44, 460, 295, grey},
                      SquareCase{"outer_minus_7", 0xAAAAAA, 242, 77, 427, 262, 0xCCCCCC},
                      SquareCase{"inner_minus_7", 0xCCCCCC, 283, 118, 386, 221, 0xAAAAAA},
                      SquareCase{"inner_minus_3", 0xFFFFFF, 289, 124, 380, 215, 0xCCCCCC},
                      SquareCase{"inner_0", 0xFFCCCC, 291, 126, 378, 213, 0xFFFFFF},
                      SquareCase{"inner_20", 0xFFAAAA, 302, 137, 367, 202, 0xFFCCCC},
                      SquareCase{"inner_40", 0xFF7777, 307, 142, 362, 197, 0xFFAAAA},
                      SquareCase{"marker_of_b", 0x9F0000, 330, 165, 340, 175, 0xFF7777}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, TrajectoryStepDrawsInPositionsAnimationAndPaths) {
    fresh_window(positions, grey);
    fresh_window(potential_map, grey);
    fresh_window(mass_weighted, grey);
    fresh_window(animation, 0x000044);
    display_state.trajectory_colour = 5;
    put_bonds(sim, 4, 2);
    sim.trajectory.start_r_ab = 4;
    sim.trajectory.start_r_bc = 2;
    sim.trajectory.line_restart = true;
    draw_trajectory_step(sim, display_state, atom_sprites);
    put_bonds(sim, 3.8f, 2);
    put_times(sim, 0.0, 0.1);
    draw_trajectory_step(sim, display_state, atom_sprites);
    EXPECT_GT(count_pixels(positions, palette(5)), 3);
    EXPECT_GT(count_pixels(potential_map, palette(5)), 0);
    EXPECT_GT(count_pixels(mass_weighted, palette(5)), 0);
    EXPECT_EQ(active_window(), mass_weighted);
    // B's image at (trunc(262 + 30 (3.8 - 2)/21), 270): the letter at its
    // centre, shade level 3 six pixels from its left edge.
    EXPECT_EQ(canvas_pixel(animation, 264 + 18, 288), 0xFFFFFFu);
    EXPECT_EQ(canvas_pixel(animation, 264 + 6, 288), 0x779E77u);
}

}  // namespace
}  // namespace zx::test
