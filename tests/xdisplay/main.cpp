// The real program on a virtual X display. The test process itself needs no
// windows: it starts the X server, the program and the keyboard tool, and
// its event loop only follows those processes.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
