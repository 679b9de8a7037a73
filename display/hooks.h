// The display's own points in the run loop.
#pragma once

namespace zx {

// Puts the display's procedures into `series_hooks`: the window set-up, the
// mass caution, the series header, the trajectory label, the trajectory
// start, the plotted sample, the notice that plotting stops and "Done". The
// other hooks are left as they are.
void install_display_hooks();

void write_mass_caution();
void write_plotting_discontinued();

}  // namespace zx
