// The ui tests: one headless application whose windows are off-screen
// canvases; procedures of the run thread run on a second thread while this
// (the GUI) thread plays the student.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/window.h"
#include "resources/program_resources.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zx::register_program_resources();
    QApplication app(argc, argv);
    zx::init_headless_windows();
    ::testing::InitGoogleTest(&argc, argv);
    // Procedures that end the program run in a fresh copy of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
