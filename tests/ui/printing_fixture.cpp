#include "printing_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "display/windows.h"
#include "platform/window.h"
#include "ui/end_of_run.h"

namespace zx::test {

const unsigned window_colours[4] = {0x204060, 0x406020, 0x602040, 0x000044};

namespace {

constexpr int plot_units[4] = {10, 6, 12, 11};
PrintChoice print_dialog_answer;

PrintChoice answered_print_dialog() { return print_dialog_answer; }

std::string current_directory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

}  // namespace

void PrintingTest::SetUp() {
    saved_cwd = current_directory();
    saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    had_tmpdir = std::getenv("TMPDIR") != nullptr;
    if (had_tmpdir) saved_tmpdir = std::getenv("TMPDIR");
    ASSERT_EQ(chdir(current.path().c_str()), 0);
    setenv("TMPDIR", temporary.path().c_str(), 1);
    setenv("PATH", (bin.path() + ":/usr/bin:/bin").c_str(), 1);
    record_help_pages();
    answer_print_dialog({true, "Lab", 2, ""});
    ask_for_printer = answered_print_dialog;
    open_plot_windows();
}

void PrintingTest::TearDown() {
    ask_for_printer = ask_for_printer_with_qt;
    stop_recording_help_pages();
    if (chdir(saved_cwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << saved_cwd;
    setenv("PATH", saved_path.c_str(), 1);
    if (had_tmpdir) setenv("TMPDIR", saved_tmpdir.c_str(), 1);
    else unsetenv("TMPDIR");
}

void PrintingTest::open_plot_windows(bool with_mass_weighted) {
    for (int i = 0; i < 4; ++i) {
        if (plot_units[i] == 12 && !with_mass_weighted) {
            close_window(12);
            continue;
        }
        open_window(plot_units[i], "plot");
        set_active_window(plot_units[i]);
        set_background_rgb(window_colours[i]);
        clear_window();
    }
}

void PrintingTest::install_fake_lp(int status) {
    const std::string lp = bin.file("lp");
    std::ostringstream script;
    script << "#!/bin/sh\n"
           << "now() { date +%s%3N; }\n"
           << "start=$(now)\n"
           << "sleep 0.1\n"
           << "printf '%s %s' \"$start\" \"$(now)\" >> '" << bin.file("runs.log") << "'\n"
           << "for a in \"$@\"; do printf ' [%s]' \"$a\" >> '" << bin.file("runs.log") << "'; done\n"
           << "echo >> '" << bin.file("runs.log") << "'\n"
           << "exit " << status << "\n";
    write_file(lp, script.str());
    chmod(lp.c_str(), 0755);
}

void PrintingTest::answer_print_dialog(const PrintChoice& choice) { print_dialog_answer = choice; }

std::vector<PrintRun> PrintingTest::print_runs() const {
    std::vector<PrintRun> runs;
    std::istringstream log(read_file(bin.file("runs.log")));
    std::string line;
    while (std::getline(log, line)) {
        std::istringstream fields(line);
        PrintRun run{};
        fields >> run.start_ms >> run.end_ms;
        std::string rest;
        std::getline(fields, rest);
        for (size_t open = rest.find('['); open != std::string::npos; open = rest.find('[', open + 1)) {
            const size_t close = rest.find(']', open);
            run.args.push_back(rest.substr(open + 1, close - open - 1));
        }
        runs.push_back(run);
    }
    return runs;
}

void PrintingTest::forget_print_runs() const { std::remove(bin.file("runs.log").c_str()); }

void PrintingTest::print() {
    RunThread run([] { print_the_screens(); });
    EXPECT_TRUE(run.wait_until_finished(20000));
}

}  // namespace zx::test
