#include "ui/end_of_run.h"

#include "core/records.h"
#include "resources/dialog_ids.h"
#include "ui/help.h"
#include "ui/printing.h"
#include "ui/program.h"
#include "ui/status.h"
#include "ui/threads.h"

namespace zx {

namespace {

constexpr char end_of_run_status[] = "Series done: waiting for Continue, Print or Exit";
namespace choice = ids::end_of_run;

}  // namespace

void end_of_run_choice(Dialog& dialog, int control_id, ControlEvent) {
    switch (control_id) {
        case choice::same_parameters:
            program.sim.run.choose_again = false;
            close_dialog(dialog, control_id);
            break;
        case choice::exit_program:
            program.sim.run.exit_requested = true;
            close_dialog(dialog, control_id);
            break;
        case choice::print:
            // The dialog stays open so that the student can still choose how to go on.
            show_waiting_status("Printing the screens");
            print_the_screens();
            show_waiting_status(end_of_run_status);
            break;
        default:
            program.sim.run.choose_again = true;
            close_dialog(dialog, control_id);
            break;
    }
}

void show_end_of_run_dialog() {
    require_run_thread("show_end_of_run_dialog");
    Dialog dialog;
    init_dialog(dialog, ids::end_of_run::dialog);
    // The student reads the series' texts (barrier, case line, time stamp)
    // before choosing: the dialog goes where it covers none of them.
    place_dialog_clear_of_windows(dialog);
    bind_callback(dialog, ids::cancel, stop_program_callback);
    for (int id : {choice::print, choice::same_parameters, choice::different_parameters, choice::exit_program})
        bind_callback(dialog, id, end_of_run_choice);
    forget_series_status();
    show_waiting_status(end_of_run_status);
    run_dialog(dialog);
    release_dialog(dialog);
}

}  // namespace zx
