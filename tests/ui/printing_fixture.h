// Printing the screens with a fake printing program on PATH that records
// its arguments and keeps a copy of each page it is given (and of the
// picture saved beside it), in scratch folders for the current and the
// temporary folder.
#pragma once

#include <string>
#include <vector>

#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include "ui/printing.h"
#include "ui_fixture.h"

namespace zx::test {

// The fake lp's record of one run.
struct PrintRun {
    std::vector<std::string> args;
    long long start_ms, end_ms;
    bool file_was_there;   // the page existed when lp ran
    std::string page_copy;     // the page as lp got it
    std::string picture_copy;  // the md_image BMP beside it at that time
};

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The four plot windows, each filled with a colour of its own.
    void open_plot_windows(bool with_mass_weighted = true);
    // A fake lp that records its runs, says what lp says on its output, and
    // exits with `status` after writing `complaint` on its error output. With
    // hold_first_job the first run waits, once it has started, until
    // release_first_job().
    void install_fake_lp(int status = 0, const std::string& complaint = "");
    void hold_first_job() const;
    bool first_job_is_held() const;
    void release_first_job() const;
    // What the print dialog answers.
    static void answer_print_dialog(const PrintChoice& choice);
    std::vector<PrintRun> print_runs() const;
    void forget_print_runs() const;
    // Runs print_the_screens as the run thread would.
    void print();
    // The folder this user's print folders are made in.
    std::string private_folder() const;

    ScratchFolder current, temporary, bin;
    std::string saved_cwd, saved_path, saved_tmpdir;
    bool had_tmpdir = false;
};

extern const unsigned window_colours[4];

// What a printed page shows, rendered by pdftoppm: where the picture lies
// (pixels near its colour or its marker's), where its marker lies, and the
// dark caption text outside it.
struct PageLook {
    QSize page;
    QRect picture, marker, caption;
    int caption_lines = 0;  // runs of rows holding caption text
};

// Renders page `page` of `pdf` at `dpi`; false when pdftoppm cannot. With
// ZENTRAX_SHOT_DIR set the rendering is kept there as `shot_name`.png.
bool look_at_page(const std::string& pdf, int page, int dpi, unsigned colour, unsigned marker, PageLook& look,
                  const std::string& shot_name);
bool can_render_pdf();  // PotentialMap, Positions, MassWeighted, Animation

}  // namespace zx::test
