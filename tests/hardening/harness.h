// What the hardening tests need to run the program's pieces on a run thread
// and to answer its dialogs from the GUI thread.
#pragma once

#include <QWidget>

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace zx::hard {

// Builds with a sanitizer. Under ThreadSanitizer drawing is many times
// slower, so the long sessions run fewer series there (the ASan run and the
// plain run do them all); under either, freed memory is held back, so the
// resident size says nothing about leaks (the leak check does).
#if defined(__SANITIZE_THREAD__)
constexpr bool under_thread_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool under_thread_sanitizer = true;
#else
constexpr bool under_thread_sanitizer = false;
#endif
#else
constexpr bool under_thread_sanitizer = false;
#endif
#if defined(__SANITIZE_ADDRESS__)
constexpr bool under_address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool under_address_sanitizer = true;
#else
constexpr bool under_address_sanitizer = false;
#endif
#else
constexpr bool under_address_sanitizer = false;
#endif

// Dialog resource ids and the controls the tests press.
constexpr int splash_dialog = 121;
constexpr int reaction_dialog = 101;
constexpr int case_dialog = 104;
constexpr int start_dialog = 115;
constexpr int commentary_dialog = 130;
constexpr int run_parameters_dialog = 119;
constexpr int end_of_run_dialog = 110;
constexpr int same_parameters = 1041;
constexpr int different_parameters = 1042;
constexpr int exit_program = 1043;
// Commands on the menu bar (menu position 0).
constexpr int accelerate_entry = 7;
constexpr int slow_down_entry = 8;
constexpr int stop_entry = 9;
constexpr int run_parameters_entry = 10;

// `work` on a thread of its own, as the frame starts run_program. The
// destructor waits for it; one still blocked after a long time fails the
// test and ends the test program, since the thread cannot be freed.
class RunThread {
public:
    explicit RunThread(std::function<void()> work);
    ~RunThread();
    RunThread(const RunThread&) = delete;
    RunThread& operator=(const RunThread&) = delete;
    bool finished() const { return done_; }
    bool wait_until_finished(int timeout_ms);

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Processes GUI events until `condition` holds; false after `timeout_ms`.
bool wait_for(const std::function<bool()>& condition, int timeout_ms = 20000);
void pump_events(int ms);

QWidget* open_dialog(int resource_id, int timeout_ms = 20000);
bool dialog_is_open(int resource_id);
// The object names of the visible top-level windows, for failure messages.
std::string visible_windows();
// Clicks a button or radio button of an open dialog; false when it has none.
bool click(QWidget* dialog, int control_id);
std::string text_at(int unit, int row, int column, int length);

// Resident memory of this process in bytes.
size_t resident_bytes();

// A fresh temporary folder made the current directory for the life of the
// object; the old current directory and the folder come back afterwards.
class TemporaryCurrentDirectory {
public:
    TemporaryCurrentDirectory();
    ~TemporaryCurrentDirectory();
    TemporaryCurrentDirectory(const TemporaryCurrentDirectory&) = delete;
    TemporaryCurrentDirectory& operator=(const TemporaryCurrentDirectory&) = delete;
    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string previous_;
    std::string path_;
};

}  // namespace zx::hard
