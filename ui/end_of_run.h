// End-of-run dialog (110).
#pragma once

#include "platform/dialog.h"

namespace zx {

void show_end_of_run_dialog();
void end_of_run_choice(Dialog& dialog, int control_id, ControlEvent event);

}  // namespace zx
