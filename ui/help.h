// Splash, Help menu, about box.
#pragma once

#include "platform/dialog.h"

namespace zx {

void show_splash();
void splash_link_clicked(Dialog& dialog, int control_id, ControlEvent event);
void install_help_menu();
void show_about_box(bool checked);
void open_program_docs(bool checked);
void open_more_information(bool checked);
// Binds to control 2 (Cancel, Escape, the close box): ends the program.
void stop_program_callback(Dialog& dialog, int control_id, ControlEvent event);

}  // namespace zx
