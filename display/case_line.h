// The line of text with the varied quantity, written before every trajectory.
#pragma once

#include <string>

namespace zx {

struct Simulation;
struct DisplayState;  // display/plot_windows.h

std::string case_line_text(const Simulation& s);          // the 55 characters for the current state
void write_case_line(const Simulation& s, int column);    // row 5 of the active window
// The colour the next trajectory is drawn in: one below the current one,
// 13 after 1.
int next_trajectory_colour(const DisplayState& d);
void start_trajectory_display(const Simulation& s, DisplayState& d);

}  // namespace zx
