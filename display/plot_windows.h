// The child windows, the program palette and the set-up every series passes through.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace zx {

struct Simulation;

// The animation window's background, also that of the atom sprites.
constexpr Rgb animation_background_rgb = 0x000044;
// The light grey behind the plots and the potential map's contours.
constexpr Rgb plot_background_rgb = 0xEEEEEE;

// Unit numbers of the child windows.
enum class PlotWindow : int {
    Positions = 6,      // "Positions vs time"; unit 0 names the same window
    PotentialMap = 10,  // "Plot On Potential Surface"
    Animation = 11,     // "Animation"
    MassWeighted = 12,  // "Plot On Mass Weighted Potential Surface"
    CaseInfo = 33,      // "Information about the cases"
};

// The display's own values, changed by the run thread only (the series set-up
// and the drawing hooks); no other thread reads them.
struct DisplayState {
    int32_t trajectory_colour;     // palette index of the current trajectory; starts at 6
    bool mass_weighted_open;       // the MassWeighted window is open
    Rgb animation_background;      // animation_background_rgb
    WindowConfig window_config;    // request passed to configure_window
};

extern const Rgb ProgramPalette[256];

void display_state_defaults(DisplayState& d);
DisplayState default_display_state();
void apply_program_palette();
// Start-up: the standard output window (units 0 and 6) becomes "Positions vs
// time" from `d.window_config` (asked twice if the first request is
// adjusted): 10 x 18 cells, placed at the top left, 70 x 25 cells.
void set_up_positions_window(DisplayState& d);
// Derived sizes, 256 colours, 10 x 18 cells and the title, for configure_window.
void request_configured_window(WindowConfig& config, const char* title);
// Configures the active window with that request, made in `config`; a
// refused request is applied once more as the platform adjusted it.
void configure_active_window(WindowConfig& config, const char* title);
void prepare_positions_window();
// The plot windows of a series start; the map leaves its saddle-point
// energy in s.surface.minimum_barrier.
void setup_plot_windows(Simulation& s, DisplayState& d);

}  // namespace zx
