// Running procedures of the run thread and using their dialogs as a student would.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dialog_driving.h"

namespace zx::test {

// With ZENTRAX_SHOT_DIR set, saves a picture for a person to look at.
void save_shot_of_window(int unit, const std::string& name);
void save_shot_of_dialog(QWidget* dialog, const std::string& name);

// Help pages asked for (the platform's detached starter is replaced, so no
// browser starts): file names without their folder, in order.
void record_help_pages();
std::vector<std::string> opened_help_pages();
void stop_recording_help_pages();

// A folder removed with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void write_file(const std::string& path, const std::string& text);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

}  // namespace zx::test
