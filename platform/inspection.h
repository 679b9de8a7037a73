// What tests and tools read back from the windowing layer and the dialog
// module: pixels and text of a window, open dialogs and their controls. The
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
