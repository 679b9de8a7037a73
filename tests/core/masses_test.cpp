// The masses and what follows from them: reduced masses and positions from
// the centre of mass.
#include <gtest/gtest.h>

#include "core/masses.h"

namespace zx::test {
namespace {

CollisionSetup with_masses(double a, double b, double c) {
    CollisionSetup setup{};
    setup.mass_a = a;
    setup.mass_b = b;
    setup.mass_c = c;
    return setup;
}

// The atoms placed from B's position balance about the centre of mass, for
// light, heavy and unequal end atoms and bonds of either sign.
TEST(Masses, PositionsFromTheCentreOfMassBalance) {
    struct Row { double a, b, c, ab, bc; };
    for (const Row& r : {Row{1, 19, 1, 4.0, 2.0}, Row{7, 19, 1, 3.5, -1.25}, Row{1, 1, 40, -2.0, 6.0},
                         Row{12, 3, 5, 0.0, 2.5}}) {
        const CollisionSetup m = with_masses(r.a, r.b, r.c);
        const double b = b_from_centre_of_mass(m, r.ab, r.bc);
        const double a = b - r.ab, c = b + r.bc;
        EXPECT_NEAR(r.a * a + r.b * b + r.c * c, 0.0, 1e-12) << r.a << " " << r.b << " " << r.c;
    }
}

TEST(Masses, ReducedMassesOfTheBondsAndOfATowardsBC) {
    CollisionSetup m = with_masses(3.0, 19.0, 1.0);
    update_reduced_masses(m);
    EXPECT_FLOAT_EQ(m.reduced_mass[0], static_cast<float>(3.0 * 19.0 / 22.0));
    EXPECT_FLOAT_EQ(m.reduced_mass[1], 0.95f);
    // Only mu_AB follows a new m_A.
    m.mass_a = 4.0;
    m.mass_c = 19.0;
    update_ab_reduced_mass(m);
    EXPECT_FLOAT_EQ(m.reduced_mass[0], static_cast<float>(4.0 * 19.0 / 23.0));
    EXPECT_FLOAT_EQ(m.reduced_mass[1], 0.95f);
    EXPECT_DOUBLE_EQ(1.0 / inverse_reduced_mass_a_bc(m), reduced_mass_of(4.0, 38.0));
    set_default_masses(m);
    EXPECT_DOUBLE_EQ(m.mass_a + m.mass_b + m.mass_c, 21.0);
    EXPECT_DOUBLE_EQ(1.0 / inverse_reduced_mass_a_bc(m), 20.0 / 21.0);
}

}  // namespace
}  // namespace zx::test
