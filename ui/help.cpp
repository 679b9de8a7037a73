// The splash dialog, the Help menu's own entries, the about box, and the
// binding that lets Cancel (or Escape) end the program from any dialog.
#include "ui/help.h"

#include "platform/services.h"
#include "platform/window.h"
#include "resources/dialog_ids.h"
#include "resources/program_resources.h"
#include "ui/status.h"
#include "ui/threads.h"

namespace zx {

namespace {

namespace splash = ids::splash;

}  // namespace

void stop_program_callback(Dialog&, int, ControlEvent) {
    // The same as the driver's stop_program; called directly so that the ui
    // library needs nothing from the driver.
    end_process(0);
}

void splash_link_clicked(Dialog&, int control_id, ControlEvent) {
    switch (control_id) {
        case splash::course_pages:
            open_help_page("toquorla.htm");
            break;
        case splash::getting_help:
            open_help_page(program_docs_page);
            break;
        case splash::authors_page:
            open_help_page("tokorvel.htm");
            break;
        default: break;
    }
}

void show_splash() {
    require_run_thread("show_splash");
    Dialog dialog;
    init_dialog(dialog, splash::dialog);
    bind_callback(dialog, splash::authors_page, splash_link_clicked);
    bind_callback(dialog, splash::course_pages, splash_link_clicked);
    bind_callback(dialog, splash::getting_help, splash_link_clicked);
    bind_callback(dialog, ids::cancel, stop_program_callback);
    show_waiting_status("Waiting for you to enter Zentrax");
    run_dialog(dialog);
    release_dialog(dialog);
}

void install_help_menu() {
    // The platform's own "&About" is the third entry; ours replace it.
    delete_menu_entry(ids::menu::help, ids::menu::platform_about_entry);
    append_menu_entry(ids::menu::help, ids::menu::past_the_end, "&About Zentrax", show_about_box);
    append_menu_entry(ids::menu::help, ids::menu::past_the_end, "&Zentrax Docs", open_program_docs);
    append_menu_entry(ids::menu::help, ids::menu::past_the_end, "&More information", open_more_information);
}

void show_about_box(bool) {
    require_window_thread("show_about_box");
    Dialog dialog;
    init_dialog(dialog, ids::about::dialog);
    run_dialog(dialog);
    release_dialog(dialog);
}

void open_program_docs(bool) { open_help_page(program_docs_page); }

void open_more_information(bool) { open_help_page("moreinfo.htm"); }

}  // namespace zx
