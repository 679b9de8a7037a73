// Printing the screens: images saved in a private folder of the temporary
// folder (else in the current one), handed to lp one after the other.
#include <QImage>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/window.h"
#include "printing_fixture.h"
#include "ui/end_of_run.h"

namespace zx::test {
namespace {

const char* const could_not_run =
    "Print error\n OPPS - could not run lp\n\tPlease contact your system administrator";
const char* const could_not_create =
    "Print error\n OPPS - could not create temporary file\n Please contact your system administrator";

std::string image_name(int n) { return "md_image" + std::to_string(n) + ".bmp"; }

unsigned image_colour(const std::string& path) {
    const QImage image(QString::fromStdString(path));
    if (image.isNull() || image.width() != 600 || image.height() != 400) return 0xFFFFFFFFu;
    return image.pixel(300, 200) & 0xFFFFFFu;
}

class Printing : public PrintingTest {
protected:
    std::string private_folder() const { return temporary.file("zentrax-" + std::to_string(getuid())); }
    std::vector<std::string> expected_args(const std::string& file) const {
        return {"-d", "Lab", "-n", "2", file};
    }
};

TEST_F(Printing, FourImagesPrintedInOrderEachWaitedFor) {
    install_fake_lp();
    const std::string message_before = last_message_box();
    print();

    const std::vector<PrintRun> runs = print_runs();
    ASSERT_EQ(runs.size(), 4u);
    for (int n = 1; n <= 4; ++n) {
        const std::string file = private_folder() + "/" + image_name(n);
        EXPECT_EQ(runs[n - 1].args, expected_args(file)) << "run " << n;
        EXPECT_EQ(image_colour(file), window_colours[n - 1]) << "image " << n << " shows its own window";
        if (n > 1) {
            EXPECT_GE(runs[n - 1].start_ms - runs[n - 2].end_ms, 295) << "started 300 ms after run " << n - 1;
        }
    }
    struct stat info {};
    ASSERT_EQ(stat(private_folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "nobody else can reach the images";
    EXPECT_TRUE(opened_help_pages().empty());
    EXPECT_EQ(last_message_box(), message_before);
}

TEST_F(Printing, DefaultPrinterAndOneCopy) {
    install_fake_lp();
    answer_print_dialog({true, "", 1, ""});
    print();
    const std::vector<PrintRun> runs = print_runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{"-n", "1", private_folder() + "/md_image1.bmp"}));
}

TEST_F(Printing, TwoAtomReactionsPrintThreeImages) {
    install_fake_lp();
    print();  // a three-atom series first
    open_plot_windows(false);
    forget_print_runs();
    print();
    const std::vector<PrintRun> runs = print_runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].args.back(), private_folder() + "/md_image1.bmp");
    EXPECT_EQ(runs[1].args.back(), private_folder() + "/md_image2.bmp");
    EXPECT_EQ(runs[2].args.back(), private_folder() + "/md_image4.bmp");
    EXPECT_FALSE(file_exists(private_folder() + "/md_image3.bmp")) << "no picture of an earlier series";
}

TEST_F(Printing, CancelledDialogPrintsNothing) {
    install_fake_lp();
    answer_print_dialog({});
    print();
    EXPECT_TRUE(print_runs().empty());
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(file_exists(private_folder() + "/" + image_name(n)));
}

TEST_F(Printing, SecondPrintReplacesTheImages) {
    install_fake_lp();
    write_file(current.file("md_image3.bmp"), "old");
    write_file(current.file("md_image9.bmp"), "old");
    write_file(current.file("md_image10.bmp"), "not ours");
    print();
    EXPECT_FALSE(file_exists(current.file("md_image3.bmp")));
    EXPECT_FALSE(file_exists(current.file("md_image9.bmp")));
    EXPECT_TRUE(file_exists(current.file("md_image10.bmp")));

    set_active_window(10);
    set_background_rgb(0x123456);
    clear_window();
    print();
    EXPECT_EQ(image_colour(private_folder() + "/md_image1.bmp"), 0x123456u);
    EXPECT_EQ(print_runs().size(), 8u);
}

TEST_F(Printing, PrintToFileWritesOnePdfPagePerImage) {
    install_fake_lp();
    answer_print_dialog({true, "", 1, current.file("screens.pdf")});
    print();
    EXPECT_TRUE(print_runs().empty());
    const std::string pdf = read_file(current.file("screens.pdf"));
    if (const char* shots = std::getenv("ZENTRAX_SHOT_DIR")) write_file(std::string(shots) + "/screens.pdf", pdf);
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
    size_t pages = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    EXPECT_EQ(pages, 4u);
}

// ---- the temporary folder cannot be used -----------------------------------

struct UnusableRow {
    const char* name;
    void (*spoil)(const std::string& temporary, const std::string& private_folder);
};

class UnusableTemporaryFolder : public Printing, public ::testing::WithParamInterface<UnusableRow> {};

TEST_P(UnusableTemporaryFolder, ImagesGoToTheCurrentFolder) {
    GetParam().spoil(temporary.path(), private_folder());
    install_fake_lp();
    print();
    const std::vector<PrintRun> runs = print_runs();
    ASSERT_EQ(runs.size(), 4u);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(runs[n - 1].args, expected_args(image_name(n))) << "a name without a folder";
        EXPECT_EQ(image_colour(current.file(image_name(n))), window_colours[n - 1]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnusableTemporaryFolder,
    ::testing::Values(
        UnusableRow{"read_only_file_system", [](const std::string&, const std::string&) { setenv("TMPDIR", "/proc", 1); }},
        UnusableRow{"not_a_folder",
                    [](const std::string&, const std::string& folder) { write_file(folder, ""); }},
        UnusableRow{"folder_open_to_others",
                    [](const std::string&, const std::string& folder) {
                        mkdir(folder.c_str(), 0700);
                        chmod(folder.c_str(), 0777);
                    }},
        UnusableRow{"folder_is_a_link",
                    [](const std::string& temporary, const std::string& folder) {
                        mkdir((temporary + "/elsewhere").c_str(), 0700);
                        if (symlink((temporary + "/elsewhere").c_str(), folder.c_str()) != 0) ADD_FAILURE();
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Printing, NowhereToWriteShowsHelpAndMessage) {
    install_fake_lp();
    setenv("TMPDIR", "/proc", 1);
    ASSERT_EQ(chdir("/proc"), 0);
    print();
    EXPECT_TRUE(print_runs().empty());
    EXPECT_EQ(opened_help_pages(), std::vector<std::string>{"printinghelp.htm"});
    EXPECT_EQ(last_message_box(), could_not_create);
}

// ---- lp cannot be run, or refuses --------------------------------------------

struct MissingLpRow {
    const char* name;
    bool temporary_usable;
    const char* help_page;
};

class MissingLp : public Printing, public ::testing::WithParamInterface<MissingLpRow> {};

TEST_P(MissingLp, HelpPageAndMessageNameTheProgram) {
    setenv("PATH", bin.path().c_str(), 1);  // no lp anywhere on it
    if (!GetParam().temporary_usable) setenv("TMPDIR", "/proc", 1);
    print();
    EXPECT_EQ(opened_help_pages(), std::vector<std::string>{GetParam().help_page});
    EXPECT_EQ(last_message_box(), could_not_run);
    const std::string folder = GetParam().temporary_usable ? private_folder() : current.path();
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(file_exists(folder + "/" + image_name(n))) << "images stay saved";
}

INSTANTIATE_TEST_SUITE_P(Folders, MissingLp,
                         ::testing::Values(MissingLpRow{"images_in_temporary_folder", true, "p3.htm"},
                                           MissingLpRow{"images_in_current_folder", false, "p2.htm"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Printing, RefusedFirstJobIsReportedAndEndsThePrint) {
    install_fake_lp(1);
    print();
    EXPECT_EQ(print_runs().size(), 1u);
    EXPECT_EQ(opened_help_pages(), std::vector<std::string>{"p3.htm"});
    EXPECT_EQ(last_message_box(),
              "Print error\n OPPS - lp could not print the screens\n\tPlease contact your system administrator");
}

// ---- from the end-of-run dialog ----------------------------------------------

TEST_F(Printing, PrintButtonKeepsTheEndOfRunDialogOpen) {
    install_fake_lp();
    RunThread run([] { show_end_of_run_dialog(); });
    QWidget* dialog = open_dialog(110);
    ASSERT_NE(dialog, nullptr);
    click(dialog, 1048);
    ASSERT_TRUE(wait_for([&] { return print_runs().size() == 4; }));
    pump_events(500);
    EXPECT_FALSE(run.finished());
    click(dialog, 1041);
    EXPECT_TRUE(run.wait_until_finished());
}

}  // namespace
}  // namespace zx::test
