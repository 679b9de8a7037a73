// run_program on a run thread, with the hooks of the run loop wrapped so
// that a test can count what the run thread does, and the dialogs of a
// series answered as a student would.
#pragma once

#include <QWidget>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "harness.h"

namespace zx::test {

// Counted on the run thread, read by the test.
struct RunCounts {
    std::atomic<int> started{0};     // trajectory labels written
    std::atomic<int> finished{0};    // outcomes counted
    std::atomic<int> stopped{0};     // ended by a stop before their end: no outcome
    std::atomic<int> samples{0};     // plotted samples
    std::atomic<int> notices{0};     // "Plotting has been discontinued ..."
    std::atomic<int> dones{0};       // series ended ("Done")
};
extern RunCounts counts;
// Called on the run thread after every plotted sample, when set.
extern std::atomic<void (*)()> on_sample;

// A reaction and case as the choosers offer them.
struct Choice {
    const char* name;
    int reaction_radio;  // a radio button of the reaction chooser
    int case_radio;      // for A+BC: a radio button of the case chooser; 0 otherwise
    int case_code;
};

// Fresh program records, menus, hooks and counts; no pacing.
class SeriesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts run_program and enters the program through the splash.
    void start_program();
    // The choosers for `choice` (the reaction chooser must be coming).
    void choose(const Choice& choice);
    // The start dialog: commentary or not, then the start button. The first
    // time, the run loop's hooks are wrapped while the run thread waits.
    void start_series(bool commentary = false);
    // Waits for the end-of-run dialog; null when it does not come.
    QWidget* wait_for_end_of_run(int timeout_ms = 60000);
    // Exit in the end-of-run dialog; run_program must return.
    void exit_program_from(QWidget* end_of_run);

    float shared_step();
    bool step_change_pending();

    std::unique_ptr<RunThread> run_;
    bool hooks_wrapped_ = false;
};

}  // namespace zx::test
