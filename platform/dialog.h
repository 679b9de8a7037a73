// The resource-dialog module: modal dialogs built from the dialog
// definitions of resources/ by resource id, with callbacks bound to controls.
//
// A dialog opened on the run thread runs its callbacks on the run thread; one
// opened on the window thread (a menu command) runs them there. Values the
// program writes into a dialog never trigger a callback. Escape and the close
// box send id 2; Enter presses the default button, if there is one.
#pragma once

#include <string>

namespace zx {

struct DialogRecord;  // the module's own record of one open dialog

struct Dialog {
    int resource_id = 0;
    DialogRecord* record = nullptr;
};

enum class ControlEvent { clicked, text_changed, scrolled };

using DialogCallback = void (*)(Dialog& dialog, int control_id, ControlEvent event);

// Fills the record from the resource: push buttons close the dialog with
// their id; the first radio button of each group is selected.
bool init_dialog(Dialog& dialog, int resource_id);
void bind_callback(Dialog& dialog, int control_id, DialogCallback callback);

void set_selected(Dialog& dialog, int control_id, bool selected);
bool is_selected(Dialog& dialog, int control_id);
void set_enabled(Dialog& dialog, int control_id, bool enabled);
bool is_enabled(Dialog& dialog, int control_id);
void set_text(Dialog& dialog, int control_id, const std::string& text);
std::string get_text(Dialog& dialog, int control_id);

// Scroll bars run from 1 to the range.
void set_scroll_range(Dialog& dialog, int control_id, int range);
void set_scroll_position(Dialog& dialog, int control_id, int position);
int get_scroll_position(Dialog& dialog, int control_id);
void set_scroll_line_step(Dialog& dialog, int control_id, int step);
void set_scroll_page_step(Dialog& dialog, int control_id, int step);

// Shows the dialog modally and returns the id that closed it.
int run_dialog(Dialog& dialog);
// From a callback: ends the modal run with `id`.
void close_dialog(Dialog& dialog, int id);
void release_dialog(Dialog& dialog);

}  // namespace zx
