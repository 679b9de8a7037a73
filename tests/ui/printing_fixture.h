// Printing the screens with a fake printing program on PATH that records
// its arguments, in scratch folders for the current and the temporary folder.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/printing.h"
#include "ui_fixture.h"

namespace zx::test {

// The fake lp's record of one run.
struct PrintRun {
    std::vector<std::string> args;
    long long start_ms, end_ms;
};

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The four plot windows, each filled with a colour of its own.
    void open_plot_windows(bool with_mass_weighted = true);
    // A fake lp that records its runs and exits with `status`.
    void install_fake_lp(int status = 0);
    // What the print dialog answers.
    static void answer_print_dialog(const PrintChoice& choice);
    std::vector<PrintRun> print_runs() const;
    void forget_print_runs() const;
    // Runs print_the_screens as the run thread would.
    void print();

    ScratchFolder current, temporary, bin;
    std::string saved_cwd, saved_path, saved_tmpdir;
    bool had_tmpdir = false;
};

extern const unsigned window_colours[4];  // Surface, Positions, MassWeighted, Animation

}  // namespace zx::test
