// The status bar's account of the run: which trajectory of how many, the
// speed against the series start ("speed x2.25"; "plotting off" once the
// step was capped), and in every dialog what the program waits for.
#pragma once

#include <string>

namespace zx {

struct Simulation;

// "Trajectory 3 of 12   speed x2.25", or "... plotting off".
std::string running_status(int trajectory, int count, double speed, bool plotting_off);
// "x1", "x1.5", "x2.25", "x0.67", ...
std::string speed_text(double speed);

// Run thread, at the start of every trajectory (the first of a series takes
// the series' starting step as speed x1).
void show_trajectory_status(const Simulation& s);
// Window thread, after every speed command: the step now asked for.
void show_speed_status(float time_step);
// What a dialog of the program waits for; the speed commands leave it.
void show_waiting_status(const char* what);
// The dialog closed in the middle of a series: the trajectory status again.
void end_waiting_status();
// The series is over: nothing comes back after the next waiting text.
void forget_series_status();

}  // namespace zx
