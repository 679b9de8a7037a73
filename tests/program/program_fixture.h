// Running a procedure of the program as its run thread, and using its
// dialogs as a student would.
#pragma once

#include <QAbstractSlider>
#include <QWidget>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace zx::test {

constexpr int positions = 6;
constexpr int surface = 10;
constexpr int animation = 11;
constexpr int mass_weighted = 12;

// `work` on a thread of its own. The destructor waits for it; a procedure
// that is still blocked after a long time (a dialog nobody closes) fails the
// test and ends the test program, since the thread cannot be freed.
class RunThread {
public:
    explicit RunThread(std::function<void()> work);
    ~RunThread();
    RunThread(const RunThread&) = delete;
    RunThread& operator=(const RunThread&) = delete;
    bool finished() const { return done_; }
    // Processes GUI events while waiting.
    bool wait_until_finished(int timeout_ms);

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Processes GUI events until `condition` holds; false after `timeout_ms`.
bool wait_for(const std::function<bool()>& condition, int timeout_ms = 10000);
void pump_events(int ms);

// The open dialog with that resource id (waits for it); null when none comes.
QWidget* open_dialog(int resource_id, int timeout_ms = 10000);
bool dialog_is_open(int resource_id);
bool wait_closed(int resource_id, int timeout_ms = 10000);
QWidget* control(QWidget* dialog, int control_id);

// What a user does.
void click(QWidget* dialog, int control_id);
// Clicks one control after the other without a pause, as fast as a macro.
void click_at_once(QWidget* dialog, std::initializer_list<int> control_ids);
void press_key(QWidget* dialog, int qt_key);
// Selects the field's text and types `text` over it, key by key.
void type_into(QWidget* dialog, int control_id, const std::string& text);
// Replaces the field's text with `text` in one edit, as a paste does.
void paste_into(QWidget* dialog, int control_id, const std::string& text);
void scroll(QWidget* dialog, int control_id, QAbstractSlider::SliderAction action);
void drag_thumb(QWidget* dialog, int control_id, int position);

// What the user sees.
std::string text_of(QWidget* dialog, int control_id);
bool is_control_enabled(QWidget* dialog, int control_id);
bool is_control_checked(QWidget* dialog, int control_id);
int scroll_position_of(QWidget* dialog, int control_id);

// Columns first..first+length-1 (1-based) of a text row of a window.
std::string text_at(int unit, int row, int column, int length);

// Help pages: a fake xdg-open on PATH records the pages it is given.
void install_fake_browser();
void forget_opened_pages();
// File names (without folder) of the pages opened so far, in order.
std::vector<std::string> opened_pages();
// Waits until `count` pages have been opened.
std::vector<std::string> wait_for_opened_pages(size_t count, int timeout_ms = 5000);

// Fresh program records, menus and speed values for each test.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace zx::test
