// The program's message box: caption, text, exclamation icon, OK, modal for
// the whole program; callable from either thread.
#include <cstdio>
#include <mutex>

#include <QApplication>
#include <QMessageBox>

#include "platform/gui_thread.h"
#include "platform/window.h"

namespace zx {

namespace {

std::mutex last_mutex;
std::string last_caption_and_text;

}  // namespace

void show_message_box(const char* caption, const char* text) {
    std::string caption_text = caption != nullptr ? caption : "";
    std::string body = text != nullptr ? text : "";
    {
        std::lock_guard<std::mutex> lock(last_mutex);
        last_caption_and_text = caption_text + "\n" + body;
    }
    // Without a frame nobody could press OK: the message goes to the error output.
    if (frame_widget() == nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "%s: %s\n", caption_text.c_str(), body.c_str());
        return;
    }
    run_on_gui_thread([&] {
        QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption_text), QString::fromStdString(body),
                        QMessageBox::Ok, frame_widget());
        box.setObjectName(QStringLiteral("message_box"));
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    });
}

std::string last_message_box() {
    std::lock_guard<std::mutex> lock(last_mutex);
    return last_caption_and_text;
}

}  // namespace zx
