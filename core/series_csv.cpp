#include "core/series_csv.h"

#include <initializer_list>

#include "core/number_text.h"

namespace zx {

namespace {

const char series_columns[] =
    "trajectory,energy,impact_parameter,mass_a,start_r_ab,start_r_bc,steps,final_r_ab,final_r_bc,reactive";
const char energy_columns[] = ",trans_before,vib_before,rot_before,trans_after,vib_after,rot_after,drift";
const char sample_columns[] = "time,r_ab,r_bc,r_ac,potential,kinetic,total\n";

// Nine significant digits hold a float exactly; the text has a point
// whatever the locale.
void append_number(std::string& out, double value) { out += general_text(value, 9); }

void append_numbers(std::string& out, std::initializer_list<double> values) {
    for (double v : values) {
        out += ',';
        append_number(out, v);
    }
}

}  // namespace

std::string series_csv_header(bool with_energies) {
    std::string header = series_columns;
    if (with_energies) header += energy_columns;
    return header + "\n";
}

void append_series_csv_row(std::string& out, const TrajectoryRecord& r, bool with_energies) {
    out += std::to_string(r.trajectory);
    append_numbers(out, {r.energy, r.impact_parameter, r.mass_a, r.start_r_ab, r.start_r_bc});
    out += ',' + std::to_string(r.steps);
    append_numbers(out, {r.final_r_ab, r.final_r_bc});
    out += r.reactive ? ",1" : ",0";
    if (with_energies) {
        const EnergyBookkeeping& e = r.energies;
        append_numbers(out, {e.before.translation, e.before.vibration, e.before.rotation, e.after.translation,
                             e.after.vibration, e.after.rotation, e.drift});
    }
    out += '\n';
}

void append_series_csv_total(std::string& out, float reactive_count, size_t trajectories) {
    out += "reactive_count,";
    append_number(out, reactive_count);
    out += ",of," + std::to_string(trajectories) + "\n";
}

std::string series_export_csv(const std::vector<TrajectoryRecord>& rows) {
    std::string out = series_csv_header(true);
    for (const TrajectoryRecord& r : rows) append_series_csv_row(out, r, true);
    return out;
}

std::string trajectory_samples_csv(const std::vector<EnergySample>& samples) {
    std::string out = sample_columns;
    for (const EnergySample& s : samples) {
        append_number(out, s.time);
        append_numbers(out, {s.r_ab, s.r_bc, s.r_ac, s.potential, s.kinetic, s.total});
        out += '\n';
    }
    return out;
}

}  // namespace zx
