// The program's main procedure: the start-up, then series after series
// until the student chooses to exit at the end of one.
#include "core/driver.h"

#include <string>

#include "core/hooks.h"
#include "core/random.h"
#include "core/records.h"
#include "core/series.h"
#include "display/hooks.h"
#include "display/sprites.h"
#include "display/windows.h"
#include "platform/format.h"
#include "platform/services.h"
#include "platform/window.h"
#include "ui/choosers.h"
#include "ui/commentary.h"
#include "ui/end_of_run.h"
#include "ui/help.h"
#include "ui/pacing.h"
#include "ui/speed.h"

namespace zx {

namespace {

constexpr int positions_unit = 6;
constexpr int surface_unit = 10;

// Writes `text` at (row, column) of the positions window and gives the
// output back to the window that had it.
void write_in_positions_window(int row, int column, const std::string& text) {
    const int previous = active_window();
    set_active_window(positions_unit);
    set_text_position(row, column);
    output_text(text.c_str(), static_cast<int>(text.size()));
    if (previous != positions_unit) set_active_window(previous);
}

std::string energy_record(const Simulation& s) {
    if (s.run.case_code == static_cast<int32_t>(RunCase::reaction_probability)) {
        return " energy=" + format_f(s.collision.energy, 7, 3) + "impact =" +
               format_f(s.collision.impact_parameter, 7, 4);
    }
    return " energy= " + format_f(s.collision.energy, 7, 3) + blanks(2);
}

std::string time_stamp() {
    const LocalDateTime now = local_date_time();
    const std::string stamp = blanks(2) + format_i(now.month, 2) + "/" + format_i(now.day, 2) + "/" +
                              format_i(now.year, 5) + blanks(6) + format_i(now.hour, 3) + ":" +
                              format_i(now.minute / 10, 1) + format_i(now.minute % 10, 1);
    return pad_to(stamp, 50);
}

// The energy record near the top of the positions window, clear of the time
// stamp (row 2) and the trajectory label (row 3, column 25); the time stamp
// in the surface window and again in the positions window.
void write_series_header(const Simulation& s) {
    set_active_window(positions_unit);
    set_text_position(1, 2);
    const std::string record = energy_record(s);
    output_text(record.c_str(), static_cast<int>(record.size()));

    const std::string stamp = time_stamp();
    set_active_window(surface_unit);
    set_text_position(s.run.case_code <= 1 ? 20 : 10, 20);
    output_text(stamp.c_str(), 50);
    set_active_window(positions_unit);
    set_text_position(2, 5);
    output_text(stamp.c_str(), 50);
}

void write_trajectory_label(const Simulation& s) {
    write_in_positions_window(3, 25, pad_to("Trajectory " + format_i(s.run.trajectory_index, 5) + blanks(3), 50));
}

void write_done() { write_in_positions_window(24, 45, "Done"); }

void install_program_hooks() {
    install_display_hooks();
    series_hooks.write_series_header = write_series_header;
    series_hooks.write_trajectory_label = write_trajectory_label;
    series_hooks.write_done = write_done;
    series_hooks.pace_after_sample = pace_after_sample;
    series_hooks.insert_barrier_into_messages = insert_barrier_into_messages;
    series_hooks.show_student_commentary = show_student_commentary;
}

void place_frame() {
    set_window_geometry(frame_unit, WindowState::place, 100, 100, 50, 200);
    set_exit_behaviour(ExitBehaviour::close_without_asking);
}

void start_up() {
    simulation_defaults(sim);
    display_state_defaults(display_state);
    place_frame();
    show_splash();
    set_window_geometry(frame_unit, WindowState::maximise, 0, 0, 0, 0);
    install_help_menu();
    // SpeedControl.lock is a std::mutex: it exists from the program's start.
    build_atom_sprites();
    set_up_positions_window();
    seed_random_from_clock(sim.random);
    prepare_positions_window();
    load_student_messages();
    sim.run.choose_again = true;
    sim.run.exit_requested = false;
    sim.run.display_setup_done = false;
    install_program_hooks();
}

void set_up_series() {
    reset_series_defaults(sim);
    if (sim.run.choose_again) {
        sim.collision.energy = 18.0;
        choose_reaction_and_case();
    }
    complete_series_setup(sim);
    student_messages.placeholders_done = false;
    begin_series_display();
}

}  // namespace

void run_program() {
    start_up();
    for (;;) {
        set_up_series();
        run_trajectory_loop(sim);
        show_end_of_run_dialog();
        if (sim.run.exit_requested) return;
    }
}

void stop_program() { end_process(0); }

}  // namespace zx
