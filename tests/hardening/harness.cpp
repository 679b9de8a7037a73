#include "harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/window.h"

namespace zx::hard {

namespace {

using Clock = std::chrono::steady_clock;

int elapsed_ms(Clock::time_point since) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

}  // namespace

RunThread::RunThread(std::function<void()> work)
    : thread_([this, work] {
          work();
          done_ = true;
      }) {}

RunThread::~RunThread() {
    if (!wait_until_finished(60000)) {
        ADD_FAILURE() << "the run thread is still blocked; ending the test program";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    thread_.join();
}

bool RunThread::wait_until_finished(int timeout_ms) {
    return wait_for([this] { return done_.load(); }, timeout_ms);
}

bool wait_for(const std::function<bool()>& condition, int timeout_ms) {
    const Clock::time_point start = Clock::now();
    while (!condition()) {
        if (elapsed_ms(start) > timeout_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void pump_events(int ms) {
    const Clock::time_point start = Clock::now();
    wait_for([&] { return elapsed_ms(start) >= ms; }, ms + 1000);
}

QWidget* open_dialog(int resource_id, int timeout_ms) { return find_open_dialog(resource_id, timeout_ms); }

bool dialog_is_open(int resource_id) { return find_open_dialog(resource_id, 0) != nullptr; }

std::string visible_windows() {
    std::string names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) names += " '" + w->objectName().toStdString() + "'";
    return names.empty() ? " none" : names;
}

bool click(QWidget* dialog, int control_id) {
    QWidget* widget = dialog != nullptr ? find_dialog_control(dialog, control_id) : nullptr;
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button == nullptr) return false;
    button->click();
    QCoreApplication::processEvents();
    return true;
}

std::string text_at(int unit, int row, int column, int length) {
    const std::string line = text_row(unit, row);
    const size_t from = static_cast<size_t>(column - 1);
    std::string part = line.size() > from ? line.substr(from, static_cast<size_t>(length)) : std::string();
    part.resize(static_cast<size_t>(length), ' ');
    return part;
}

size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    statm >> total >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

TemporaryCurrentDirectory::TemporaryCurrentDirectory() {
    namespace fs = std::filesystem;
    previous_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "zentrax_hardening_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
    path_ = pattern;
    fs::current_path(path_);
}

TemporaryCurrentDirectory::~TemporaryCurrentDirectory() {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::current_path(previous_, error);
    fs::remove_all(path_, error);
}

void TemporaryCurrentDirectory::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zx::hard
