// The windowing layer shows and writes the program it was handed and no
// other: a made-up program's name on the frame and its first window, its
// about text, its contents page found in its own data folder, its name in
// the message about a missing page.
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/gui_thread.h"
#include "platform/inspection.h"
#include "platform/program_identity.h"
#include "platform/services.h"
#include "platform/window.h"
#include "resources/program_resources.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::vector<std::string>> started;
bool record_started(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> line{program};
    line.insert(line.end(), args.begin(), args.end());
    started.push_back(line);
    return true;
}

class AnotherProgram : public ::testing::Test {
protected:
    void SetUp() override {
        data = make_fresh_folder(temporary_folder(), "identity-");
        ASSERT_FALSE(data.empty());
        ProgramIdentity other;
        other.name = "Orbitra";
        other.file_stem = "orbitra";
        other.about_text = "Orbitra\nPlanets on strings.";
        other.contents_page = "start_here.htm";
        other.using_help_page = "reading_help.htm";
        other.data_folders = {(fs::path(data) / "missing").string(), data};
        set_program_identity(other);
        started.clear();
        set_detached_starter(record_started);
    }
    void TearDown() override {
        set_detached_starter(nullptr);
        close_frame();
        register_program_resources();
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    std::string data;
};

TEST_F(AnotherProgram, FrameAndFirstWindowBearItsNameAndTheAboutBoxItsText) {
    open_frame();
    QWidget* frame = frame_widget();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), "Orbitra");
    auto* first = frame->findChild<QMdiSubWindow*>(QStringLiteral("unit_6"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "Orbitra");

    // The box runs its own event loop; a timer inside it reads and closes it.
    QString about;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        about = box->text();
        box->done(0);
    });
    timer.start(10);
    trigger_menu_entry(6, 3);   // Help > About, the platform's own
    timer.stop();
    EXPECT_EQ(about.toStdString(), std::string("Orbitra\nPlanets on strings.\nWindows by Qt ") + qVersion() + ".");
}

TEST_F(AnotherProgram, HelpContentsAndUsingHelpOpenTheirPagesFromItsDataFolder) {
    init_headless_windows();
    std::string page = (fs::path(data) / "start_here.htm").string();
    std::string help = (fs::path(data) / "reading_help.htm").string();
    ASSERT_TRUE(write_whole_file(page, "<html></html>", 13));
    ASSERT_TRUE(write_whole_file(help, "<html></html>", 13));
    trigger_menu_entry(6, 1);   // Contents
    trigger_menu_entry(6, 2);   // Using Help
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", fs::absolute(page).string()}));
    EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", fs::absolute(help).string()}));
    EXPECT_EQ(find_data_file("start_here.htm"), page);
}

TEST_F(AnotherProgram, AMissingPageIsReportedInItsName) {
    init_headless_windows();
    open_help_page("nowhere.htm");
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(last_message_box(), "Orbitra Help\nThe help page \"nowhere.htm\" cannot be found.\n"
                                  "Orbitra looks for it in the current folder and in its data folder.");
}

}  // namespace
}  // namespace zx::test
