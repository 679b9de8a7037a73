#include "ui/run_parameters.h"

#include <cmath>
#include <string>

#include "core/records.h"
#include "platform/format.h"
#include "platform/services.h"

namespace zx {

namespace {

constexpr int run_parameters_dialog = 119;

// Values shown by the dialog, taken from the running series.
struct RunParameterValues {
    int case_code;
    double energy;
    float translational_energy;
    float vibrational_energy;
    double impact_parameter;
    double mass_a;
    float minimum_barrier;
    double bc_well_depth, ab_well_depth, direct_ac_repulsion, indirect_ac_repulsion;
    float ab_x, ab_y;  // the A-B bond vector, for the two-atom energy
};

RunParameterValues current_values() {
    RunParameterValues v{};
    v.case_code = sim.run.case_code;
    v.energy = sim.collision.energy;
    v.translational_energy = sim.collision.translational_energy;
    v.vibrational_energy = sim.collision.vibrational_energy;
    v.impact_parameter = sim.collision.impact_parameter;
    v.mass_a = sim.collision.mass_a;
    v.minimum_barrier = sim.surface.minimum_barrier;
    v.bc_well_depth = sim.surface.bc_well_depth;
    v.ab_well_depth = sim.surface.ab_well_depth;
    v.direct_ac_repulsion = sim.surface.direct_ac_repulsion;
    v.indirect_ac_repulsion = sim.surface.indirect_ac_repulsion;
    v.ab_x = sim.trajectory.position[0][0];
    v.ab_y = sim.trajectory.position[0][1];
    return v;
}

float two_atom_energy_of(float x, float y) {
    const double r = std::sqrt(double(x) * x + double(y) * y);
    const double e = std::exp(2.0 - r);
    return static_cast<float>(10.0 * (1.0 - e) * (1.0 - e) - 10.0);
}

// A value field: the fixed-point number followed by six blanks.
std::string value_text(double value, int decimals) {
    return format_f(value, 6, decimals) + blanks(6);
}

void show_surface_values(Dialog& dialog, const RunParameterValues& v) {
    if (v.case_code <= 1) {
        // The two-atom reactions have a single well of their own.
        set_text(dialog, 1053, "0.0");
        set_text(dialog, 1065, "none");
        set_text(dialog, 1068, "10.0");
        set_text(dialog, 1071, "none");
        set_text(dialog, 1074, "none");
        return;
    }
    set_text(dialog, 1053, value_text(v.minimum_barrier, 2));
    set_text(dialog, 1065, value_text(v.bc_well_depth, 2));
    set_text(dialog, 1068, value_text(v.ab_well_depth, 2));
    set_text(dialog, 1071, value_text(v.direct_ac_repulsion, 2));
    set_text(dialog, 1074, value_text(v.indirect_ac_repulsion, 2));
}

}  // namespace

void refresh_run_parameters(Dialog& dialog, int, ControlEvent) {
    const RunParameterValues v = current_values();
    float vibrational = v.vibrational_energy;
    float translational = v.translational_energy;
    if (v.case_code == 1) {
        // The dissociating molecule: its energy now, not at the start.
        vibrational = two_atom_energy_of(v.ab_x, v.ab_y);
        translational = static_cast<float>(v.energy - vibrational);
    }
    set_text(dialog, 1056, value_text(v.energy, 3));
    set_text(dialog, 1059, value_text(translational, 3));
    set_text(dialog, 1062, value_text(vibrational, 3));
    set_text(dialog, 1083, value_text(v.impact_parameter, 3));
    set_text(dialog, 1097, value_text(v.mass_a, 1));
}

void explain_run_parameters(Dialog& dialog, int control_id, ControlEvent event) {
    open_help_page("parms.htm");
    refresh_run_parameters(dialog, control_id, event);
}

void show_run_parameters(bool) {
    Dialog dialog;
    init_dialog(dialog, run_parameters_dialog);
    refresh_run_parameters(dialog, 1098, ControlEvent::clicked);
    bind_callback(dialog, 1098, refresh_run_parameters);
    bind_callback(dialog, 1048, explain_run_parameters);
    show_surface_values(dialog, current_values());
    run_dialog(dialog);
    release_dialog(dialog);
}

}  // namespace zx
