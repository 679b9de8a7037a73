// Running a dialog the way the run thread does, and acting on it as a user.
#pragma once

#include "platform/dialog.h"
#include "platform/inspection.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_time.h"

namespace dialog_test {

// Processes GUI events until `done` holds or the time (stretched by the
// tests' time factor) is up.
inline bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    const int limit_ms = zx::test::scaled_ms(timeout_ms);
    while (!done()) {
        if (clock.elapsed() > limit_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Lets queued work settle, so that "nothing happened" can be asserted.
inline void settle(int ms = 60) {
    wait_until([] { return false; }, ms);
}

// What every recording callback saw, in order.
struct Call {
    int control_id;
    zx::ControlEvent event;
    std::thread::id thread;
    std::string text;      // text of the control when the callback ran
    int position;          // scroll position when the callback ran
    bool selected;
};

class CallLog {
public:
    void add(const Call& c) {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(c);
    }
    std::vector<Call> calls() {
        std::lock_guard<std::mutex> guard(lock_);
        return calls_;
    }
    size_t size() { return calls().size(); }
    void clear() {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.clear();
    }

private:
    std::mutex lock_;
    std::vector<Call> calls_;
};

inline CallLog& log() {
    static CallLog the_log;
    return the_log;
}

inline void record_call(zx::Dialog& d, int id, zx::ControlEvent event) {
    log().add({id, event, std::this_thread::get_id(), zx::get_text(d, id), zx::get_scroll_position(d, id),
               zx::is_selected(d, id)});
}

// Runs a dialog modally on a thread of its own, as the run thread does.
class RunningDialog {
public:
    RunningDialog(int resource_id, std::function<void(zx::Dialog&)> set_up = nullptr) : resource_id_(resource_id) {
        runner_ = std::thread([this, set_up] {
            zx::Dialog dialog;
            zx::init_dialog(dialog, resource_id_);
            if (set_up) set_up(dialog);
            result_ = zx::run_dialog(dialog);
            zx::release_dialog(dialog);
            finished_ = true;
        });
        thread_ = runner_.get_id();
        window = zx::find_open_dialog(resource_id, zx::test::scaled_ms(5000));
    }
    // Ends a dialog the test left open: Escape, else Enter, else each button.
    ~RunningDialog() {
        if (!finished_ && window != nullptr) {
            press(Qt::Key_Escape);
            if (!wait_until([this] { return finished_.load(); }, 300)) press(Qt::Key_Return);
            if (!wait_until([this] { return finished_.load(); }, 300)) {
                for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                    if (finished_) break;
                    if (button->isVisible() && button->isEnabled()) button->click();
                    wait_until([this] { return finished_.load(); }, 100);
                }
            }
        }
        wait_until([this] { return finished_.load(); }, 5000);
        if (runner_.joinable()) runner_.join();
    }
    bool finished() const { return finished_; }
    // Waits for the modal run to end; -1 when it does not.
    int result(int timeout_ms = 5000) {
        if (!wait_until([this] { return finished_.load(); }, timeout_ms)) return -1;
        return result_;
    }
    std::thread::id thread() const { return thread_; }
    QWidget* control(int id) const { return zx::find_dialog_control(window, id); }
    template <typename W>
    W* control_as(int id) const {
        return qobject_cast<W*>(control(id));
    }

    QWidget* window = nullptr;

private:
    void press(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }

    int resource_id_;
    std::thread runner_;
    std::thread::id thread_;
    std::atomic<bool> finished_{false};
    std::atomic<int> result_{-1};
};

inline void press_key(QWidget* target, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

inline void click_at(QWidget* target, QPoint point) {
    QMouseEvent press(QEvent::MouseButtonPress, point, target->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, target->mapToGlobal(point), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// Centre of a part of a horizontal scroll bar (arrow, page area, thumb).
inline QPoint scroll_bar_part(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

}  // namespace dialog_test
