// The start dialog of every series and the speed commands on the menu bar.
#pragma once

#include "platform/dialog.h"

namespace zx {

void begin_series_display();
void commentary_choice_changed(Dialog& dialog, int control_id, ControlEvent event);
void accelerate(bool checked);
void slow_down(bool checked);
void stop_and_restart(bool checked);
// The rest of the series undrawn and unpaced, at the step in use.
void finish_at_full_speed(bool checked);

}  // namespace zx
