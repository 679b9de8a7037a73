// What the hardening tests need to run the program's pieces on a run thread
// and to answer its dialogs from the GUI thread.
#pragma once

#include <QWidget>

#include <cstddef>
#include <string>
#include <thread>

#include "resources/dialog_ids.h"
#include "tests/support/dialog_driving.h"

namespace zx::test {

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
constexpr int splash_dialog = zx::ids::splash::dialog;
constexpr int reaction_dialog = zx::ids::reaction_chooser::dialog;
constexpr int case_dialog = zx::ids::case_chooser::dialog;
constexpr int start_dialog = zx::ids::series_start::dialog;
constexpr int commentary_dialog = zx::ids::commentary_ok::dialog;
constexpr int run_parameters_dialog = zx::ids::run_parameters::dialog;
constexpr int end_of_run_dialog = zx::ids::end_of_run::dialog;
constexpr int same_parameters = zx::ids::end_of_run::same_parameters;
constexpr int different_parameters = zx::ids::end_of_run::different_parameters;
constexpr int exit_program = zx::ids::end_of_run::exit_program;
// Commands on the menu bar (menu position 0).
constexpr int accelerate_entry = zx::ids::menu::accelerate;
constexpr int slow_down_entry = zx::ids::menu::slow_down;
constexpr int stop_entry = zx::ids::menu::stop_and_restart;
constexpr int run_parameters_entry = zx::ids::menu::run_parameters;

// Running the program's pieces on a run thread and answering its dialogs.
using test::RunThread;
using test::wait_for;
using test::pump_events;
using test::open_dialog;
using test::dialog_is_open;
using test::wait_closed;
using test::click;
using test::text_at;

// The object names of the visible top-level windows, for failure messages.
std::string visible_windows();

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

}  // namespace zx::test
