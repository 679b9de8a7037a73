// The program tests drive the real dialogs of one headless application: the
// procedure under test runs on a second thread, as the program's run thread
// does, and the test (the GUI thread) finds the dialogs and uses them.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/window.h"
#include "resources/program_resources.h"
#include "program_fixture.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Escape and Cancel end the process; death tests must run in a fresh copy.
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    zx::test::install_fake_browser();
    zx::register_program_resources();
    QApplication app(argc, argv);
    zx::init_headless_windows();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
