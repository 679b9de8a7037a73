// Running procedures of the run thread and using their dialogs as a student would.
#pragma once

#include <QWidget>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zx::test {

// `work` on a thread of its own; the destructor waits for it while the GUI
// thread goes on processing events.
class RunThread {
public:
    explicit RunThread(std::function<void()> work);
    ~RunThread();
    RunThread(const RunThread&) = delete;
    RunThread& operator=(const RunThread&) = delete;
    bool finished() const { return done_; }
    bool wait_until_finished(int timeout_ms = 20000);

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

void pump_events(int ms);
bool wait_for(const std::function<bool()>& condition, int timeout_ms = 10000);

QWidget* open_dialog(int resource_id, int timeout_ms = 10000);
bool wait_closed(int resource_id, int timeout_ms = 10000);
// The dialog that `run` opens, or null once `run` has ended without one.
QWidget* dialog_or_end(const RunThread& run, int resource_id, int timeout_ms = 10000);
void click(QWidget* dialog, int control_id);
void press_key(QWidget* dialog, int qt_key);
std::string text_of(QWidget* dialog, int control_id);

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
