// Child windows that hold a widget of the program's own (a chart, a table)
// beside the windows drawn on canvases, and what the File menu needs
// of any child window: its picture, and a file name chosen in a dialog.
//
// Everything here runs on the GUI thread (callers on another thread carry
// it over with run_on_gui_thread) and does nothing without a frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>

#include "platform/window.h"

class QWidget;

namespace zx {

// Opens the window `name` (an object name of its own, not a unit number)
// holding the widget that `make` builds, at `outer` (caption and border
// included) in the document area's coordinates, without taking the front place or
// the focus from the window that has them. An open window of that name is
// left as it is. The student may close it with its close box. A window let
// through takes clicks and keys also while a dialog holds the frame's input.
void open_widget_window(const std::string& name, const std::string& title, const std::function<QWidget*()>& make,
                        const QRect& outer, WhileDialogWaits while_dialog_waits = WhileDialogWaits::held);
void close_widget_window(const std::string& name);
// The widget of an open window, or null.
QWidget* widget_window_content(const std::string& name);
// Brings the window to the front with the focus.
void focus_widget_window(const std::string& name);

// The document area's visible size, and the outer rectangles (caption and
// border included) of the other child windows in its coordinates; empty
// without a frame.
QRect document_area_rect();
std::vector<QRect> canvas_window_rects();

// The drawing of the window with the focus (else the one the program draws
// into): the part of a canvas its window shows, or for a widget window its
// child widget named "window_drawing" (the whole widget when it has none).
// A null image when there is no such window; `title` gets its title and
// `widget` whether it is a widget window.
QImage active_window_picture(std::string* title = nullptr, bool* widget = nullptr);

// Qt's file dialog for a file to write, opening in the folder of the last
// file chosen in it during this session (the current folder at first).
// It comes above a dialog that is waiting, which has the keyboard again
// once it closes.
// The dialog is Qt's own (not the desktop's), named "save_file_dialog", so
// that it looks the same everywhere. Empty when the student cancels.
std::string choose_file_to_save(const std::string& caption, const std::string& suggested_name,
                                const std::string& filter);

}  // namespace zx
