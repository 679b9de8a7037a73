#include "ui/end_of_run.h"

#include "core/records.h"
#include "ui/help.h"
#include "ui/status.h"

namespace zx {

namespace {

constexpr int end_of_run_dialog = 110;
constexpr char end_of_run_status[] = "Series done: waiting for Continue, Print or Exit";
constexpr int print_button = 1048;
constexpr int same_parameters_button = 1041;
constexpr int different_parameters_button = 1042;
constexpr int exit_button = 1043;

}  // namespace

void end_of_run_choice(Dialog& dialog, int control_id, ControlEvent) {
    switch (control_id) {
    case same_parameters_button:
        sim.run.choose_again = false;
        close_dialog(dialog, control_id);
        break;
    case exit_button:
        sim.run.exit_requested = true;
        close_dialog(dialog, control_id);
        break;
    case print_button:
        // The dialog stays open so that the student can still choose how to go on.
        show_waiting_status("Printing the screens");
        print_the_screens();
        show_waiting_status(end_of_run_status);
        break;
    default:
        sim.run.choose_again = true;
        close_dialog(dialog, control_id);
        break;
    }
}

void show_end_of_run_dialog() {
    Dialog dialog;
    init_dialog(dialog, end_of_run_dialog);
    // The student reads the series' texts (barrier, case line, time stamp)
    // before choosing: the dialog goes where it covers none of them.
    place_dialog_clear_of_windows(dialog);
    bind_callback(dialog, 2, stop_program_callback);
    for (int id : {print_button, same_parameters_button, different_parameters_button, exit_button})
        bind_callback(dialog, id, end_of_run_choice);
    forget_series_status();
    show_waiting_status(end_of_run_status);
    run_dialog(dialog);
    release_dialog(dialog);
}

}  // namespace zx
