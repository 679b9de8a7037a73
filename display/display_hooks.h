// The display's procedures as hooks of the run loop.
#pragma once

#include "core/series_hooks.h"
#include "display/case_line.h"
#include "display/notices.h"
#include "display/plots.h"
#include "display/series_texts.h"
#include "display/sprites.h"
#include "display/plot_windows.h"

namespace zx {

// Puts the display's procedures into `hooks`: the window set-up, the mass
// caution, the series header, the trajectory label, the trajectory start,
// the plotted sample, the notice that plotting stops and "Done". The other
// hooks are left as they are. `hooks.context` must point to a `Records`,
// which holds the display's records as `display` (DisplayState) and
// `sprites` (AtomSprites): the program record, or zentrax-batch's own.
template <class Records>
void install_display_hooks(SeriesHooks& hooks) {
    hooks.setup_plot_windows = [](void* c, Simulation& s) {
        setup_plot_windows(s, static_cast<Records*>(c)->display);
    };
    hooks.write_mass_caution = [](void*, Simulation&) { write_mass_caution(); };
    hooks.start_trajectory_display = [](void* c, Simulation& s) {
        start_trajectory_display(s, static_cast<Records*>(c)->display);
    };
    hooks.draw_trajectory_step = [](void* c, Simulation& s) {
        const Records& r = *static_cast<Records*>(c);
        draw_trajectory_step(s, r.display, r.sprites);
    };
    hooks.plotting_discontinued = [](void*, Simulation&) { write_plotting_discontinued(); };
    hooks.write_series_header = [](void*, Simulation& s) { write_series_header(s); };
    hooks.write_trajectory_label = [](void* c, Simulation& s) {
        write_trajectory_label(s, static_cast<Records*>(c)->display);
    };
    hooks.write_done = [](void*, Simulation&) { write_done(); };
}

}  // namespace zx
