// The hardening tests: the program's run thread driven for many series by a
// test that plays a student hammering the menus, and the program fed damaged
// files. One headless application; the test is its GUI thread.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/window.h"
#include "resources/program_resources.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Procedures that end the program run in a fresh copy of this one.
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    zx::register_program_resources();
    QApplication app(argc, argv);
    zx::init_headless_windows();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
