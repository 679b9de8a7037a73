// The splash dialog, the Help menu's own entries, the about box, and the
// binding that lets Cancel (or Escape) end the program from any dialog.
#include "ui/help.h"

#include "platform/services.h"
#include "platform/window.h"
#include "ui/status.h"

namespace zx {

namespace {

constexpr int splash_dialog = 121;
constexpr int about_dialog = 116;
constexpr int help_menu = 6;

}  // namespace

void stop_program_callback(Dialog&, int, ControlEvent) {
    // The same as the driver's stop_program; called directly so that the ui
    // library needs nothing from the driver.
    end_process(0);
}

void splash_link_clicked(Dialog&, int control_id, ControlEvent) {
    switch (control_id) {
        case 1041: open_help_page("toquorla.htm"); break;
        case 1042: open_help_page("Running_Zentrax.htm"); break;
        case 1048: open_help_page("tokorvel.htm"); break;
        default: break;
    }
}

void show_splash() {
    Dialog dialog;
    init_dialog(dialog, splash_dialog);
    bind_callback(dialog, 1048, splash_link_clicked);
    bind_callback(dialog, 1041, splash_link_clicked);
    bind_callback(dialog, 1042, splash_link_clicked);
    bind_callback(dialog, 2, stop_program_callback);
    show_waiting_status("Waiting for you to enter Zentrax");
    run_dialog(dialog);
    release_dialog(dialog);
}

void install_help_menu() {
    // The platform's own "&About" is the third entry; ours replace it.
    delete_menu_entry(help_menu, 3);
    const int after_last = 1000;  // any position past the end appends
    append_menu_entry(help_menu, after_last, "&About Zentrax", show_about_box);
    append_menu_entry(help_menu, after_last, "&Zentrax Docs", open_program_docs);
    append_menu_entry(help_menu, after_last, "&More information", open_more_information);
}

void show_about_box(bool) {
    Dialog dialog;
    init_dialog(dialog, about_dialog);
    run_dialog(dialog);
    release_dialog(dialog);
}

void open_program_docs(bool) { open_help_page("Running_Zentrax.htm"); }

void open_more_information(bool) { open_help_page("moreinfo.htm"); }

}  // namespace zx
