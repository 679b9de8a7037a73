// The potential energy surface: energies, derivatives, forces, saddle point.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/surface.h"
#include "fixture.h"

namespace zx::test {
namespace {


struct TransitionStateRow {
    const char* name;
    int position;
    float s_bc, s_ab;
    double r_ab, r_bc;
    double barrier;
};

// Rows show by name in test output.
void PrintTo(const TransitionStateRow& row, std::ostream* os) { *os << row.name; }

class TransitionState : public ::testing::TestWithParam<TransitionStateRow> {};

TEST_P(TransitionState, ScalesSaddleAndBarrierMatchTheTable) {
    const TransitionStateRow& row = GetParam();
    Simulation s;
    set_up_case(s, 4);
    set_transition_state_position(s, row.position);
    complete_transition_state(s);
    EXPECT_NEAR(s.surface.indirect_bc_scale, row.s_bc, 5e-6);
    EXPECT_NEAR(s.surface.indirect_ab_scale, row.s_ab, 5e-6);
    const SaddlePoint p = estimate_saddle_point(s);
    EXPECT_NEAR(p.r_ab, row.r_ab, 5e-5);
    EXPECT_NEAR(p.r_bc, row.r_bc, 5e-5);
    EXPECT_DOUBLE_EQ(p.r_ac, p.r_ab + p.r_bc);
    EXPECT_NEAR(estimated_minimum_barrier(s), row.barrier, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Positions, TransitionState,
                         ::testing::Values(TransitionStateRow{"early", 0, 1.64872f, 0.60653f, 3.7206, 2.7992, 10.49},
                                           TransitionStateRow{"p25", 25, 1.28403f, 0.77880f, 3.5588, 3.0489, 12.93},
                                           TransitionStateRow{"middle", 50, 1.0f, 1.0f, 3.3130, 3.3130, 13.86},
                                           TransitionStateRow{"p75", 75, 0.77880f, 1.28403f, 3.0489, 3.5588, 12.93},
                                           TransitionStateRow{"late", 100, 0.60653f, 1.64872f, 2.7992, 3.7206, 10.49}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransitionState, SnapsLikeTheChooser) {
    struct Row { double p; int snapped; };
    for (const Row& r : {Row{0, 0}, Row{1, 0}, Row{12, 0}, Row{13, 25}, Row{37, 25}, Row{38, 50}, Row{62, 50},
                         Row{63, 75}, Row{87, 75}, Row{88, 100}, Row{100, 100}})
        EXPECT_EQ(snap_transition_state_position(r.p), r.snapped) << "position " << r.p;
}

TEST(SurfaceEnergy, LimitsAndSaddleValue) {
    Simulation s;
    set_up_case(s, 4);
    struct Row { const char* name; double r_ab, r_bc, r_ac, energy, tolerance; };
    const Row rows[] = {
        {"saddle of the default surface", 3.313, 3.313, 6.626, 13.86, 0.005},
        {"A far, B-C at equilibrium", 2.0, 200.0, 202.0, 0.0, 1e-6},
        {"C far, A-B at equilibrium", 200.0, 2.0, 202.0, 0.0, 1e-6},
        {"all apart", 200.0, 200.0, 400.0, 30.0, 1e-6},
    };
    for (const Row& r : rows) EXPECT_NEAR(surface_energy(s, r.r_ab, r.r_bc, r.r_ac), r.energy, r.tolerance) << r.name;
}

// Central differences of the energy in double precision (the energy itself
// is rounded to single precision, so the derivatives are compared with the
// formula evaluated on unrounded terms through the gradient below).
TEST(SurfaceDerivatives, CollinearGradientMatchesTheSlopeOfTheEnergy) {
    Simulation s;
    set_up_case(s, 4);
    set_transition_state_position(s, 0);
    complete_transition_state(s);
    const double h = 1e-3;
    for (double r_ab : {1.8, 2.5, 3.3, 4.5}) {
        for (double r_bc : {1.7, 2.2, 3.0, 5.0}) {
            const CollinearGradient g = collinear_gradient(s, r_ab, r_bc);
            const double ab = (surface_energy(s, r_ab + h, r_bc, r_ab + h + r_bc) -
                               surface_energy(s, r_ab - h, r_bc, r_ab - h + r_bc)) / (2 * h);
            const double bc = (surface_energy(s, r_ab, r_bc + h, r_ab + r_bc + h) -
                               surface_energy(s, r_ab, r_bc - h, r_ab + r_bc - h)) / (2 * h);
            EXPECT_NEAR(g.dv_dr_ab, ab, 0.02 + 1e-3 * std::fabs(ab)) << r_ab << " " << r_bc;
            EXPECT_NEAR(g.dv_dr_bc, bc, 0.02 + 1e-3 * std::fabs(bc)) << r_ab << " " << r_bc;
        }
    }
}

// mu_AB q1'' = -dV/dq1 + (mu_AB/m_B) dV/dq2 and the mirror equation: the
// accelerations must follow from the gradient of V in the bond vectors.
TEST(ThreeAtomAccelerations, FollowTheGradientOfTheEnergyInTheBondVectors) {
    Simulation s;
    set_up_case(s, 22);
    s.collision.mass_a = 3.0;
    update_reduced_masses(s);
    TrajectoryState& t = s.trajectory;
    const float q[2][3] = {{3.1f, 0.7f, 0.4f}, {-1.2f, -2.3f, 0.9f}};
    auto energy_at = [&](const float p[2][3]) {
        const double x1 = p[0][0], y1 = p[0][1], x2 = p[1][0], y2 = p[1][1];
        return surface_energy(s, std::hypot(x1, y1), std::hypot(x2, y2), std::hypot(x1 + x2, y1 + y2));
    };
    double grad[2][2];
    const float h = 1e-2f;
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 2; ++k) {
            float plus[2][3], minus[2][3];
            std::copy(&q[0][0], &q[0][0] + 6, &plus[0][0]);
            std::copy(&q[0][0], &q[0][0] + 6, &minus[0][0]);
            plus[i][k] += h;
            minus[i][k] -= h;
            grad[i][k] = (energy_at(plus) - energy_at(minus)) / (plus[i][k] - minus[i][k]);
        }
    }
    std::copy(&q[0][0], &q[0][0] + 6, &t.position[0][0]);
    compute_accelerations(s);
    const double mu_ab = s.collision.reduced_mass[0], mu_bc = s.collision.reduced_mass[1];
    const double m_b = s.collision.mass_b;
    for (int k = 0; k < 2; ++k) {
        const double a1 = (-grad[0][k] + mu_ab / m_b * grad[1][k]) / mu_ab;
        const double a2 = (-grad[1][k] + mu_bc / m_b * grad[0][k]) / mu_bc;
        EXPECT_NEAR(t.acceleration[0][k], a1, 1e-2 * (1 + std::fabs(a1))) << "axis " << k;
        EXPECT_NEAR(t.acceleration[1][k], a2, 1e-2 * (1 + std::fabs(a2))) << "axis " << k;
    }
    // The non-linear case keeps y, ignores z and never accelerates along z.
    EXPECT_EQ(t.position[0][1], 0.7f);
    EXPECT_EQ(t.position[1][1], -2.3f);
    EXPECT_EQ(t.acceleration[0][2], 0.0f);
    EXPECT_EQ(t.acceleration[1][2], 0.0f);
    EXPECT_DOUBLE_EQ(t.r_ab, std::hypot(double(3.1f), double(0.7f)));
    EXPECT_DOUBLE_EQ(t.r_ac, std::hypot(double(3.1f) + double(-1.2f), double(0.7f) + double(-2.3f)));
}

TEST(ThreeAtomAccelerations, CollinearCaseFlattensThePositions) {
    Simulation s;
    set_up_case(s, 4);
    TrajectoryState& t = s.trajectory;
    t.position[0][0] = 4.0f; t.position[0][1] = 0.3f;
    t.position[1][0] = 2.2f; t.position[1][1] = -0.4f;
    compute_accelerations(s);
    EXPECT_EQ(t.position[0][1], 0.0f);
    EXPECT_EQ(t.position[1][1], 0.0f);
    EXPECT_EQ(t.acceleration[0][1], 0.0f);
    EXPECT_EQ(t.acceleration[1][1], 0.0f);
    EXPECT_DOUBLE_EQ(t.r_ab, 4.0);
    EXPECT_DOUBLE_EQ(t.r_ac, 4.0 + double(2.2f));
}

TEST(TwoAtom, WellAndAccelerations) {
    Simulation s;
    set_up_case(s, 1);
    TrajectoryState& t = s.trajectory;
    t.position[0][0] = 2.0f;
    EXPECT_FLOAT_EQ(two_atom_energy(s), -10.0f);
    t.position[0][0] = 60.0f;
    EXPECT_NEAR(two_atom_energy(s), 0.0f, 1e-6);
    EXPECT_NEAR(two_atom_energy_at(4.0f, 0.0f), -2.5235f, 5e-5);

    t.position[0][0] = 3.0f; t.position[0][1] = 4.0f;  // r = 5, pulled back towards A
    t.position[1][0] = 1.0f; t.position[1][1] = 2.0f; t.position[1][2] = 3.0f;
    compute_accelerations(s);
    const double e = std::exp(2.0 - 5.0);
    const double f = -20.0 * (1 - e) * e;
    EXPECT_DOUBLE_EQ(t.r_ab, 5.0);
    EXPECT_NEAR(t.acceleration[0][0], f * 0.6 / 0.95, 1e-5);
    EXPECT_NEAR(t.acceleration[0][1], f * 0.8 / 0.95, 1e-5);
    EXPECT_EQ(t.acceleration[0][2], 0.0f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(t.position[1][k], 0.0f);
        EXPECT_EQ(t.acceleration[1][k], 0.0f);
    }
}

TEST(SkewFactors, FollowTheMasses) {
    Simulation s;
    set_up_case(s, 6);
    EXPECT_NEAR(s.surface.skew_cos, 0.05f, 1e-7);
    EXPECT_NEAR(s.surface.skew_sin, 0.99875f, 5e-6);
    s.collision.mass_a = 2.0;
    update_skew_factors(s);
    EXPECT_NEAR(s.surface.skew_cos, std::sqrt(2.0 / (21.0 * 20.0)), 1e-7);
    EXPECT_NEAR(s.surface.skew_cos, 0.06901f, 5e-6);
    EXPECT_NEAR(double(s.surface.skew_cos) * s.surface.skew_cos + double(s.surface.skew_sin) * s.surface.skew_sin,
                1.0, 1e-6);
}


// The turning points are where the bond's own energy equals the given
// energy, on the side of the well they name; the start of the B-C vibration
// lies the given fraction of the way out.
TEST(TurningPoints, LieWhereTheWellReachesTheEnergy) {
    Simulation s;
    set_up_case(s, 4);
    const SurfaceParameters& p = s.surface;
    const double rho = p.bc_equilibrium_distance, depth = p.bc_well_depth;
    const auto bc_well = [&](double r) { return depth * std::pow(1.0 - std::exp(rho - r), 2.0); };
    for (double e : {0.5, 9.0, 15.0, 24.0, 29.7}) {
        const double outer = bc_outer_turning_point(p, e), inner = bc_inner_turning_point(p, e);
        EXPECT_GT(outer, rho) << e;
        EXPECT_LT(inner, rho) << e;
        EXPECT_NEAR(bc_well(outer), e, 1e-9) << e;
        EXPECT_NEAR(bc_well(inner), e, 1e-9) << e;
        EXPECT_DOUBLE_EQ(bc_toward_turning_point(p, 0.0, e), rho) << e;
        EXPECT_DOUBLE_EQ(bc_toward_turning_point(p, 1.0, e), outer) << e;
        EXPECT_NEAR(bc_toward_turning_point(p, 0.25, e), rho + 0.25 * (outer - rho), 1e-12) << e;
    }
    for (double e : {-9.5, -7.0, -3.0, 0.0, 20.0, 40.0}) {
        const double inner = two_atom_inner_turning_point(e);
        EXPECT_LT(inner, 2.0) << e;
        EXPECT_NEAR(two_atom_energy_at_distance(inner), e, 2e-5) << e;
        EXPECT_NEAR(two_atom_energy_at(static_cast<float>(inner), 0.0f), e, 1e-3) << e;
        if (e >= 0.0) continue;  // above the dissociation limit there is no outer one
        const double outer = two_atom_outer_turning_point(e);
        EXPECT_GT(outer, 2.0) << e;
        EXPECT_NEAR(two_atom_energy_at_distance(outer), e, 2e-5) << e;
    }
}

// The scroll position is read back from s_bc, as a saved chart names it.
TEST(TransitionState, PositionReadsBackFromTheScale) {
    for (int p : {0, 25, 50, 75, 100}) {
        Simulation s{};
        set_transition_state_position(s, p);
        EXPECT_EQ(transition_state_position(s.surface), p);
    }
}

// A scale that no position gives (none set up yet, or beyond the bar's
// ends) reads as the symmetric surface or the nearest end, never as a
// number out of the bar's range.
TEST(TransitionState, PositionOfAScaleNoBarGivesStaysOnTheBar) {
    const struct {
        float scale;
        int position;
    } rows[] = {{0.0f, 50}, {-1.0f, 50}, {std::numeric_limits<float>::quiet_NaN(), 50},
                {std::numeric_limits<float>::infinity(), 50}, {1e-30f, 100}, {1e30f, 0}};
    for (const auto& row : rows) {
        SurfaceParameters surface{};
        surface.indirect_bc_scale = row.scale;
        EXPECT_EQ(transition_state_position(surface), row.position) << "scale " << row.scale;
    }
}

}  // namespace
}  // namespace zx::test
