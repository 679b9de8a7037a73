// A series and a trajectory as CSV text, the same for zentrax-batch and for
// the program's exports. Numbers have a point whatever the locale and nine
// significant digits (which hold a float exactly).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/energy_log.h"
#include "core/series.h"

namespace zx {

// "trajectory,energy,impact_parameter,mass_a,start_r_ab,start_r_bc,steps,
// final_r_ab,final_r_bc,reactive", with `with_energies` followed by
// "trans_before,vib_before,rot_before,trans_after,vib_after,rot_after,drift";
// one line.
std::string series_csv_header(bool with_energies);
void append_series_csv_row(std::string& out, const TrajectoryRecord& r, bool with_energies);
// "reactive_count,N,of,M", zentrax-batch's last line.
void append_series_csv_total(std::string& out, float reactive_count, size_t trajectories);

// "Export Series (CSV)...": the header with the energy columns and one row
// per trajectory, nothing else.
std::string series_export_csv(const std::vector<TrajectoryRecord>& rows);
// "Export Trajectory (CSV)...": "time,r_ab,r_bc,r_ac,potential,kinetic,total"
// and one row per sample.
std::string trajectory_samples_csv(const std::vector<EnergySample>& samples);

}  // namespace zx
