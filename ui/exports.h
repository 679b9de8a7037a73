// The File menu's exports: the series so far and the last trajectory as
// CSV, and the active window's drawing as PNG. Each file is written whole
// or not at all (made beside its name, then renamed over it); one that
// cannot be written gets a message naming it.
#pragma once

#include <string>

namespace zx {

// The File menu's entries, before Exit.
void install_export_commands();

// The menu commands: Qt's file dialog, then the writing.
void export_series_command(bool checked);
void export_trajectory_command(bool checked);
void save_window_png_command(bool checked);

// What the commands write, into `path`; false with the message shown to
// the student in `message` when the file could not be written.
bool write_series_csv(const std::string& path, std::string& message);
bool write_trajectory_csv(const std::string& path, std::string& message);
bool write_window_png(const std::string& path, std::string& message);

}  // namespace zx
