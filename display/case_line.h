// The line of text with the varied quantity, written before every trajectory.
#pragma once

#include <string>

namespace zx {

std::string case_line_text();          // the 55 characters for the current state
void write_case_line(int column);      // row 5 of the active window
// The colour the next trajectory is drawn in: one below the current one,
// 13 after 1.
int next_trajectory_colour();
void start_trajectory_display();

}  // namespace zx
