// The display tests draw into off-screen windows of one headless application.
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
    return RUN_ALL_TESTS();
}
