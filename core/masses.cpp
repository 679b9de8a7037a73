#include "core/masses.h"

namespace zx {

void set_default_masses(CollisionSetup& c) {
    c.mass_a = default_mass_a;
    c.mass_b = default_mass_b;
    c.mass_c = default_mass_c;
}

void update_ab_reduced_mass(CollisionSetup& c) {
    c.reduced_mass[0] = static_cast<float>(reduced_mass_of(c.mass_a, c.mass_b));
}

void update_reduced_masses(CollisionSetup& c) {
    update_ab_reduced_mass(c);
    c.reduced_mass[1] = static_cast<float>(reduced_mass_of(c.mass_b, c.mass_c));
}

}  // namespace zx
