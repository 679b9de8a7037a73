// What the frame's standard menu entries do, and the menu bar's life.
// Internal to the windowing layer; every function runs on the GUI thread and
// does nothing when there is no frame.
#pragma once

#include <string>
#include <vector>

#include <QRect>

class QImage;
class QMdiArea;
class QMenu;
class QMenuBar;
class QObject;

namespace zx {

enum class CopyWhat { text, picture, both };

void print_active_window();
void save_active_window();
void select_for_copy(CopyWhat what);
void copy_active_window();
void set_size_to_fit(bool on);
void set_full_screen(bool on);
void cascade_windows();
void tile_windows();
void arrange_icons();
// The Window menu ends with a list of the frame's open windows, the one
// with the focus checked; choosing one brings it to the front. Made again
// each time the menu opens.
void list_open_windows(QMenu* menu);
void set_status_bar_shown(bool on);
void show_pause_state(bool paused);
void show_platform_about();

// Builds the six standard menus (as a model; also as widgets once a menu
// bar is attached).
void build_standard_menus();
void attach_menu_bar(QMenuBar* bar);

// The status bar's text as it is (or would be, without a frame) shown.
std::string shown_status_text();

// False while a dialog holds the frame's input.
bool frame_input_enabled();
// Marks a menu entry's action or a window of the frame (with everything in
// it) as taking input while a dialog holds the frame's (WhileDialogWaits).
void let_through_while_dialog_waits(QObject* object);

// Where things are on the screen, for placing dialogs: the part of a child
// window (caption and border included) that the document area shows, empty
// when there is none; every such window; the text cells that hold a
// character in every window.
QRect frame_view_screen_rect(int unit);
std::vector<QRect> frame_view_screen_rects();
std::vector<QRect> frame_text_screen_rects();

// The frame's document area, null without a frame.
QMdiArea* frame_document_area();
// The part of the canvas that the canvas window with the focus (else the
// one the program draws into) shows, and its title; null when there is none.
QImage current_canvas_picture(std::string* title);

// `outer` moved, and shrunk where it must be, so that all of it lies on `screen`.
QRect rect_kept_on_screen(QRect outer, QRect screen);

}  // namespace zx
