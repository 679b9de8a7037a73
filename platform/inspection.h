// What tests and tools read back from the windowing layer and the dialog
// module: pixels and text of a window, the menus, message boxes, status bar
// and stacking of the frame, open dialogs and their controls. The
// program itself never reads its windows back, and does not link this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

class QImage;
class QWidget;

namespace zx {

// ---- reading a window back ------------------------------------------------

Rgb canvas_pixel(int unit, int x, int y);       // 0 outside the canvas
std::string text_row(int unit, int row);         // the text grid row as written
int canvas_width(int unit);
int canvas_height(int unit);
// A hash of every pixel of the unit's canvas (0 when there is none); equal
// canvases give equal hashes.
uint64_t canvas_checksum(int unit);

// ---- the frame: menus, message boxes, status bar, stacking ------------------

// The entries of the bar (menu_position 0) or of one menu, as the program
// and the platform wrote them; empty past the end.
std::string menu_entry_text(int menu_position, int entry_position);
// Runs an entry's command as a click would (a checkable entry toggles); a
// grayed entry does nothing. Menu position 0 addresses the bar's own entries.
void trigger_menu_entry(int menu_position, int entry_position);
// Caption and text of the last message box shown since the process started,
// joined by a line break; empty before the first.
std::string last_message_box();
// The status bar's text as it is (or would be, without a frame) shown.
std::string status_text();
// The passing message over it (show_passing_status), empty when none.
std::string passing_status_text();
// The units of the frame's windows from the back to the front, and the one
// with the focus (-1 when none); empty and -1 without a frame.
std::vector<int> window_stacking();
int front_window();

// ---- open dialogs, on the GUI thread ---------------------------------------
// A dialog window carries the objectName "dialog_<resource id>", each of its
// controls the objectName "<control id>".

// Waits, processing events, until the dialog with that resource id is shown;
// null after `timeout_ms`.
QWidget* find_open_dialog(int resource_id, int timeout_ms);
// Waits, processing events, until no dialog with that resource id is shown.
bool wait_for_dialog_closed(int resource_id, int timeout_ms);
// The control's widget inside an open dialog window, or null.
QWidget* find_dialog_control(QWidget* dialog_window, int control_id);
// The dialog window as the desktop shows it: its client area inside a frame
// and, where the dialog has one, a caption bar with the caption text.
QImage picture_of_dialog(QWidget* dialog_window);
// The controls of an open dialog window whose text does not fit the control
// at the dialog's font, or whose text runs into another visible control,
// one line of description each; empty when every text fits.
std::vector<std::string> dialog_text_problems(QWidget* dialog_window);

}  // namespace zx
