// The texts the run loop writes into the plot windows around the
// trajectories: the series header (energy record and time stamps), the
// "Trajectory n" label, "Done", and the hint about the speed commands.
// The program and zentrax-batch --images write them alike.
#pragma once

#include <string>

#include "platform/services.h"

namespace zx {

struct Simulation;

// " energy=  16.000  ", or for a case with a typed b (the reaction probability)
// " energy= 20.000 impact = 0.0000".
std::string energy_record(const Simulation& s);
// "  12/21/2026       13:05", blank-filled to 50 characters.
std::string time_stamp_text(const LocalDateTime& when);

void write_series_header(const Simulation& s);
struct DisplayState;  // display/plot_windows.h

// In the colour the trajectory it names is drawn in.
void write_trajectory_label(const Simulation& s, const DisplayState& d);
void write_done();
// Into the active window (PotentialMap after the set-up of a series).
void write_speed_hint();

}  // namespace zx
