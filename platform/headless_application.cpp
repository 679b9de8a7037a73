#include "platform/headless_application.h"

#include <QApplication>

#include "platform/runtime_folder.h"

namespace zx {

void start_headless_application() {
    if (QCoreApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");  // no display is needed to draw into a file
    provide_runtime_folder();
    static int argc = 1;
    static char name[] = "zentrax-batch";
    static char* argv[] = {name, nullptr};
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    new QApplication(argc, argv);  // lives as long as the process
    qInstallMessageHandler(previous);
}

}  // namespace zx
