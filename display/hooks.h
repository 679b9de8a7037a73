// The display's own points in the run loop.
#pragma once

namespace zx {

// Puts the display's procedures into `series_hooks`: the window set-up, the
// mass caution, the trajectory start, the plotted sample and the notice that
// plotting stops. The other hooks are left as they are.
void install_display_hooks();

void write_mass_caution();
void write_plotting_discontinued();

}  // namespace zx
