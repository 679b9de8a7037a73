// The desktop tests: the frame, its windows and the dialogs as they lie on a
// screen of a given size (--screen=WxH, 1024x768 unless given), on Qt's
// offscreen platform with a screen of that size.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/test_main.h"

namespace zx::test {

namespace {

std::string screen_file;

// The offscreen platform takes its screens from a file.
std::string screen_config(const std::string& size) {
    int width = 1024, height = 768;
    std::sscanf(size.c_str(), "%dx%d", &width, &height);
    // One file per test process: the processes run side by side.
    const QString path = QDir::temp().filePath(
        QStringLiteral("zentrax-screen-%1x%2-%3.json").arg(width).arg(height).arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                  "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                       .arg(width)
                       .arg(height)
                       .toUtf8());
    }
    return path.toStdString();
}

}  // namespace

void before_application(int argc, char** argv) {
    std::string size = "1024x768";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--screen=", 9) == 0) size = argv[i] + 9;
    screen_file = screen_config(size);
    const std::string platform = "offscreen:configfile=" + screen_file;
    qputenv("QT_QPA_PLATFORM", platform.c_str());
}

// The platform has read its screen.
void after_application() { QFile::remove(QString::fromStdString(screen_file)); }

}  // namespace zx::test
