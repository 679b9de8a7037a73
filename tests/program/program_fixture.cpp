#include "program_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "core/hooks.h"
#include "core/records.h"
#include "display/windows.h"
#include "platform/dialog.h"
#include "platform/frame_commands.h"
#include "platform/window.h"
#include "ui/commentary.h"
#include "ui/pacing.h"

namespace zx::test {

namespace {

using Clock = std::chrono::steady_clock;

std::string browser_log;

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
    if (!wait_until_finished(20000)) {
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
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void pump_events(int ms) {
    const Clock::time_point start = Clock::now();
    wait_for([&] { return elapsed_ms(start) >= ms; }, ms + 1000);
}

QWidget* open_dialog(int resource_id, int timeout_ms) { return find_open_dialog(resource_id, timeout_ms); }

bool dialog_is_open(int resource_id) { return find_open_dialog(resource_id, 0) != nullptr; }

bool wait_closed(int resource_id, int timeout_ms) { return wait_for_dialog_closed(resource_id, timeout_ms); }

QWidget* control(QWidget* dialog, int control_id) {
    QWidget* widget = dialog != nullptr ? find_dialog_control(dialog, control_id) : nullptr;
    EXPECT_NE(widget, nullptr) << "control " << control_id;
    return widget;
}

void click(QWidget* dialog, int control_id) {
    auto* button = qobject_cast<QAbstractButton*>(control(dialog, control_id));
    if (button == nullptr) return;
    button->click();
    pump_events(1);
}

void click_at_once(QWidget* dialog, std::initializer_list<int> control_ids) {
    for (int id : control_ids) {
        if (auto* button = qobject_cast<QAbstractButton*>(control(dialog, id))) button->click();
    }
    pump_events(1);
}

void press_key(QWidget* dialog, int qt_key) {
    QWidget* target = dialog;
    QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
    pump_events(1);
}

void type_into(QWidget* dialog, int control_id, const std::string& text) {
    auto* field = qobject_cast<QLineEdit*>(control(dialog, control_id));
    if (field == nullptr) return;
    field->setFocus();
    field->selectAll();
    if (text.empty()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    }
    for (char c : text) {
        const QString key_text(QChar::fromLatin1(c));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key_text);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key_text);
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
    pump_events(1);
}

void paste_into(QWidget* dialog, int control_id, const std::string& text) {
    auto* field = qobject_cast<QLineEdit*>(control(dialog, control_id));
    if (field == nullptr) return;
    field->setFocus();
    field->selectAll();
    if (text.empty()) {
        field->del();
    } else {
        field->insert(QString::fromStdString(text));
    }
    pump_events(1);
}

void scroll(QWidget* dialog, int control_id, QAbstractSlider::SliderAction action) {
    if (auto* bar = qobject_cast<QScrollBar*>(control(dialog, control_id))) bar->triggerAction(action);
    pump_events(1);
}

void drag_thumb(QWidget* dialog, int control_id, int position) {
    auto* bar = qobject_cast<QScrollBar*>(control(dialog, control_id));
    if (bar == nullptr) return;
    bar->setSliderDown(true);
    bar->setSliderPosition(position);
    bar->setSliderDown(false);
    pump_events(1);
}

std::string text_of(QWidget* dialog, int control_id) {
    QWidget* widget = control(dialog, control_id);
    if (auto* field = qobject_cast<QLineEdit*>(widget)) return field->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
    return std::string();
}

bool is_control_enabled(QWidget* dialog, int control_id) {
    QWidget* widget = control(dialog, control_id);
    return widget != nullptr && widget->isEnabled();
}

bool is_control_checked(QWidget* dialog, int control_id) {
    auto* button = qobject_cast<QAbstractButton*>(control(dialog, control_id));
    return button != nullptr && button->isChecked();
}

int scroll_position_of(QWidget* dialog, int control_id) {
    auto* bar = qobject_cast<QScrollBar*>(control(dialog, control_id));
    return bar != nullptr ? bar->value() : -1;
}

std::string text_at(int unit, int row, int column, int length) {
    const std::string line = text_row(unit, row);
    const size_t from = static_cast<size_t>(column - 1);
    if (line.size() <= from) return std::string(static_cast<size_t>(length), ' ');
    std::string part = line.substr(from, static_cast<size_t>(length));
    part.resize(static_cast<size_t>(length), ' ');
    return part;
}

void install_fake_browser() {
    char folder[] = "/tmp/zentrax_browser_XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    browser_log = std::string(folder) + "/opened.log";
    const std::string script = std::string(folder) + "/xdg-open";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << browser_log << "'\n";
    }
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    const std::string new_path = std::string(folder) + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    setenv("PATH", new_path.c_str(), 1);
}

void forget_opened_pages() {
    if (!browser_log.empty()) std::remove(browser_log.c_str());
}

std::vector<std::string> opened_pages() {
    std::vector<std::string> pages;
    std::ifstream in(browser_log);
    std::string line;
    while (std::getline(in, line)) {
        const size_t slash = line.find_last_of('/');
        pages.push_back(slash == std::string::npos ? line : line.substr(slash + 1));
    }
    return pages;
}

std::vector<std::string> wait_for_opened_pages(size_t count, int timeout_ms) {
    wait_for([count] { return opened_pages().size() >= count; }, timeout_ms);
    pump_events(50);  // a page opened too many would show up now
    return opened_pages();
}

void ProgramTest::SetUp() {
    simulation_defaults(sim);
    display_state_defaults(display_state);
    {
        std::lock_guard<std::mutex> guard(speed_control.lock);
        speed_control.time_step = 0.0f;
        speed_control.time_step_changed = false;
        speed_control.stop_requested = false;
    }
    series_hooks = SeriesHooks{};
    build_standard_menus();
    set_pacing_rate(0);
    forget_opened_pages();
}

void ProgramTest::TearDown() { set_pacing_rate(paced_samples_per_second); }

}  // namespace zx::test
