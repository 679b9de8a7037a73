// The main of the test executables: Qt's offscreen platform unless another
// is asked for, the program's resources, one application whose thread is
// the GUI thread the tests play the student on, and Google Test. Built
// into each executable with its choice:
//   ZENTRAX_TEST_EVENTS_ONLY  a QCoreApplication alone, no resources (the
//                             tests that only start and follow processes)
//   ZENTRAX_TEST_WINDOWS      windows without a frame (init_headless_windows)
//   ZENTRAX_TEST_BEFORE_QT, ZENTRAX_TEST_AFTER_QT  the executable's own
//                             steps (test_main.h)
#include <gtest/gtest.h>

#if defined(ZENTRAX_TEST_EVENTS_ONLY)
#include <QCoreApplication>
#else
#include <QApplication>

#include "platform/window.h"
#include "resources/program_resources.h"
#endif

#include "test_main.h"

int main(int argc, char** argv) {
#if defined(ZENTRAX_TEST_BEFORE_QT)
    zx::test::before_application(argc, argv);
#endif
    // Procedures that end the program run in a fresh copy of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#if defined(ZENTRAX_TEST_EVENTS_ONLY)
    QCoreApplication app(argc, argv);
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zx::register_program_resources();
    QApplication app(argc, argv);
#if defined(ZENTRAX_TEST_WINDOWS)
    zx::init_headless_windows();
#endif
#endif
#if defined(ZENTRAX_TEST_AFTER_QT)
    zx::test::after_application();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
