#include "display/series_texts.h"

#include "core/case_table.h"
#include "core/number_text.h"
#include "core/records.h"
#include "display/case_line.h"
#include "display/plot_windows.h"
#include "platform/format.h"
#include "platform/window.h"

namespace zx {

namespace {

constexpr int positions_unit = static_cast<int>(PlotWindow::Positions);
constexpr int potential_map_unit = static_cast<int>(PlotWindow::PotentialMap);

void write_text(const std::string& text) { output_text(text.c_str(), static_cast<int>(text.size())); }

// Writes `text` at (row, column) of the positions window and gives the
// output back to the window that had it.
void write_in_positions_window(int row, int column, const std::string& text) {
    const int previous = active_window();
    set_active_window(positions_unit);
    set_text_position(row, column);
    write_text(text);
    if (previous != positions_unit) set_active_window(previous);
}

}  // namespace

std::string energy_record(const Simulation& s) {
    if (has_typed_impact(s.run.case_code)) {
        return " energy=" + format_f(s.collision.energy, 7, 3) + " impact =" +
               format_f(s.collision.impact_parameter, 7, 4);
    }
    return " energy= " + format_f(s.collision.energy, 7, 3) + blanks(2);
}

std::string time_stamp_text(const LocalDateTime& when) {
    const std::string stamp = blanks(2) + two_digits(when.month) + "/" + two_digits(when.day) + "/" +
                              format_i(when.year, 4) + blanks(7) + format_i(when.hour, 3) + ":" +
                              format_i(when.minute / 10, 1) + format_i(when.minute % 10, 1);
    return pad_to(stamp, 50);
}

// The energy record near the top of the positions window, clear of the time
// stamp (row 2) and the trajectory label (row 3, column 25); the time stamp
// in the potential map window and again in the positions window.
void write_series_header(const Simulation& s) {
    set_active_window(positions_unit);
    set_text_position(1, 2);
    write_text(energy_record(s));

    const std::string stamp = time_stamp_text(local_date_time());
    set_active_window(potential_map_unit);
    set_text_position(is_two_atom_case(s.run.case_code) ? 20 : 10, 20);
    write_text(stamp);
    set_active_window(positions_unit);
    set_text_position(2, 5);
    write_text(stamp);
}

void write_trajectory_label(const Simulation& s, const DisplayState& d) {
    const int previous = active_window();
    set_active_window(positions_unit);
    set_text_colour_index(next_trajectory_colour(d));
    set_text_position(3, 25);
    write_text(pad_to("Trajectory " + format_i(s.run.trajectory_index, 5) + blanks(3), 50));
    if (previous != positions_unit) set_active_window(previous);
}

// Row 22, not 24: the pictures of the windows (the print and zentrax-batch
// --images) are the rectangle (1, 1) to (600, 400), which in the 18-pixel
// rows of this window ends with row 22.
void write_done() { write_in_positions_window(22, 45, "Done"); }

void write_speed_hint() {
    set_text_position(2, 25);
    output_text("Click on \"Accelerate\" or \"slow down\"", 36);
    set_text_position(3, 25);
    output_text(" to adjust the speed", 20);
}

}  // namespace zx
