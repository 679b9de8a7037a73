// The child windows, the program palette and the set-up every series passes through.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace zx {

// Unit numbers of the child windows.
enum class PlotWindow : int {
    Positions = 6,      // "Positions vs time"; unit 0 names the same window
    PotentialMap = 10,  // "Plot On Potential Surface"
    Animation = 11,     // "Animation"
    MassWeighted = 12,  // "Plot On Mass Weighted Potential Surface"
    CaseInfo = 33,      // "Information about the cases"
};

struct DisplayState {
    int32_t trajectory_colour;     // palette index of the current trajectory; starts at 6
    bool mass_weighted_open;       // the MassWeighted window is open
    Rgb animation_background;      // #000044, also the sprites' background
    WindowConfig window_config;    // request passed to configure_window
};

extern DisplayState display_state;
extern const Rgb ProgramPalette[256];

void display_state_defaults(DisplayState& d);
void apply_program_palette();
// Start-up: the standard output window (units 0 and 6) becomes "Positions vs
// time" from `display_state.window_config` (asked twice if the first request
// is adjusted) and is placed at column 0, row 0, 25 rows by 70 columns.
// The start-up configuration of the standard output window (units 0 and 6):
// "Positions vs time", 10 x 18 cells, placed at the top left, 70 x 25 cells.
void set_up_positions_window();
// Derived sizes, 256 colours, 10 x 18 cells and the title, for configure_window.
void request_configured_window(WindowConfig& config, const char* title);
// Configures the active window with that request; a refused request is
// applied once more as the platform adjusted it.
void configure_active_window(const char* title);
void prepare_positions_window();
void setup_plot_windows();

}  // namespace zx
