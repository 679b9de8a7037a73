// The program's main procedure: the start-up, then series after series
// until the student chooses to exit at the end of one.
#include "core/driver.h"

#include "core/hooks.h"
#include "core/random.h"
#include "core/records.h"
#include "core/series.h"
#include "display/hooks.h"
#include "display/sprites.h"
#include "display/plot_windows.h"
#include "platform/services.h"
#include "platform/window.h"
#include "ui/choosers.h"
#include "ui/commentary.h"
#include "ui/end_of_run.h"
#include "ui/help.h"
#include "ui/pacing.h"
#include "ui/run_parameters.h"
#include "ui/speed.h"
#include "ui/status.h"

namespace zx {

namespace {

void install_program_hooks() {
    install_display_hooks();
    series_hooks.pace_after_sample = pace_after_sample;
    series_hooks.pace_trajectory_end = pace_trajectory_end;
    series_hooks.show_progress = show_trajectory_status;
    series_hooks.insert_barrier_into_messages = insert_barrier_into_messages;
    series_hooks.show_student_commentary = show_student_commentary;
}

void place_frame() {
    set_window_geometry(frame_unit, WindowState::place, 100, 100, 50, 200);
    set_exit_behaviour(ExitBehaviour::close_without_asking);
}

void start_up() {
    simulation_defaults(sim);
    // The energy windows and exports read the energies of every trajectory.
    sim.loop.energy_tracking = EnergyTracking::logged;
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
    // Run Parameters left open from the last series would show its values
    // through the choosers of this one.
    close_run_parameters();
    reset_series_defaults(sim);
    if (sim.run.choose_again) {
        sim.collision.energy = energy_before_choosers;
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
