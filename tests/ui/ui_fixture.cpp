#include "ui_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/dialog.h"
#include "platform/services.h"
#include "platform/window.h"

namespace zx::test {

RunThread::RunThread(std::function<void()> work)
    : thread_([this, work = std::move(work)] {
          work();
          done_ = true;
      }) {}

RunThread::~RunThread() {
    if (!wait_until_finished()) {
        ADD_FAILURE() << "the run thread is still blocked; ending the test program";
        std::_Exit(3);
    }
    thread_.join();
}

bool RunThread::wait_until_finished(int timeout_ms) {
    return wait_for([this] { return done_.load(); }, timeout_ms);
}

void pump_events(int ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    } while (clock.elapsed() < ms);
}

bool wait_for(const std::function<bool()>& condition, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

QWidget* open_dialog(int resource_id, int timeout_ms) { return find_open_dialog(resource_id, timeout_ms); }

bool wait_closed(int resource_id, int timeout_ms) { return wait_for_dialog_closed(resource_id, timeout_ms); }

QWidget* dialog_or_end(const RunThread& run, int resource_id, int timeout_ms) {
    QWidget* dialog = nullptr;
    const bool settled = wait_for(
        [&] {
            if (run.finished()) return true;
            dialog = find_open_dialog(resource_id, 0);
            return dialog != nullptr;
        },
        timeout_ms);
    EXPECT_TRUE(settled) << "neither dialog " << resource_id << " nor the end of the run";
    return dialog;
}

void click(QWidget* dialog, int control_id) {
    auto* button = qobject_cast<QAbstractButton*>(find_dialog_control(dialog, control_id));
    ASSERT_NE(button, nullptr) << "no button " << control_id;
    button->click();
}

void press_key(QWidget* dialog, int qt_key) {
    QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier);
    QApplication::sendEvent(dialog, &press);
    QApplication::sendEvent(dialog, &release);
}

std::string text_of(QWidget* dialog, int control_id) {
    QWidget* widget = find_dialog_control(dialog, control_id);
    if (widget == nullptr) return "<no control>";
    return widget->property("text").toString().toStdString();
}

void save_shot_of_window(int unit, const std::string& name) {
    const char* folder = std::getenv("ZENTRAX_SHOT_DIR");
    if (folder == nullptr) return;
    const int previous = active_window();
    set_active_window(unit);
    const std::string bmp = std::string(folder) + "/" + name + ".bmp";
    save_image(bmp.c_str(), 0, 0, 839, 119);
    set_active_window(previous);
    QImage(QString::fromStdString(bmp)).save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    std::remove(bmp.c_str());
}

void save_shot_of_dialog(QWidget* dialog, const std::string& name) {
    const char* folder = std::getenv("ZENTRAX_SHOT_DIR");
    if (folder != nullptr) picture_of_dialog(dialog).save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

namespace {

std::mutex pages_lock;
std::vector<std::string> pages;

bool record_page(const std::string&, const std::vector<std::string>& args) {
    std::lock_guard<std::mutex> hold(pages_lock);
    pages.push_back(args.empty() ? std::string() : QFileInfo(QString::fromStdString(args.back())).fileName().toStdString());
    return true;
}

}  // namespace

void record_help_pages() {
    std::lock_guard<std::mutex> hold(pages_lock);
    pages.clear();
    set_detached_starter(record_page);
}

std::vector<std::string> opened_help_pages() {
    std::lock_guard<std::mutex> hold(pages_lock);
    return pages;
}

void stop_recording_help_pages() { set_detached_starter(nullptr); }

ScratchFolder::ScratchFolder() {
    QTemporaryDir dir(QDir::tempPath() + "/zentrax-ui-test-XXXXXX");
    dir.setAutoRemove(false);
    path_ = dir.path().toStdString();
}

ScratchFolder::~ScratchFolder() { QDir(QString::fromStdString(path_)).removeRecursively(); }

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool file_exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

}  // namespace zx::test
