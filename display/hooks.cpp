#include "display/hooks.h"

#include "core/hooks.h"
#include "display/case_line.h"
#include "display/plots.h"
#include "display/series_texts.h"
#include "display/plot_windows.h"
#include "platform/window.h"

namespace zx {

namespace {

void write_text_at(int row, int column, const char* text, int length) {
    set_text_position(row, column);
    output_text(text, length);
}

}  // namespace

void write_mass_caution() {
    set_active_window(static_cast<int>(PlotWindow::MassWeighted));
    write_text_at(10, 10, "Caution, The potential Energy surface has shifted", 49);
}

void write_plotting_discontinued() {
    static const char notice[] = "Plotting has been discontinued so we go faster!";
    for (PlotWindow w : {PlotWindow::Positions, PlotWindow::Animation, PlotWindow::PotentialMap}) {
        set_active_window(static_cast<int>(w));
        write_text_at(6, 20, notice, 47);
    }
}

void install_display_hooks() {
    series_hooks.setup_plot_windows = setup_plot_windows;
    series_hooks.write_mass_caution = write_mass_caution;
    series_hooks.start_trajectory_display = start_trajectory_display;
    series_hooks.draw_trajectory_step = draw_trajectory_step;
    series_hooks.plotting_discontinued = write_plotting_discontinued;
    series_hooks.write_series_header = write_series_header;
    series_hooks.write_trajectory_label = write_trajectory_label;
    series_hooks.write_done = write_done;
}

}  // namespace zx
