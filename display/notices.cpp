#include "display/notices.h"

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

}  // namespace zx
