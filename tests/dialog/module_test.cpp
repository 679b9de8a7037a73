// The dialog module as the program and the user meet it: selection, callbacks,
// values written by the program, scroll bars, closing, keys and threads.
#include "dialog_driver.h"
#include "platform/gui_thread.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace dialog_test;
using zx::ControlEvent;

namespace {

class DialogModule : public ::testing::Test {
protected:
    void SetUp() override { log().clear(); }
};

void close_with_77(zx::Dialog& d, int, ControlEvent) { zx::close_dialog(d, 77); }

// ---- radio buttons --------------------------------------------------------

struct RadioGroup {
    const char* name;
    int resource_id;
    std::vector<int> radios;  // first of the group first
};

void PrintTo(const RadioGroup& c, std::ostream* os) { *os << c.name; }

class FirstRadioSelected : public ::testing::TestWithParam<RadioGroup> {};

TEST_P(FirstRadioSelected, InRecordAndOnScreen) {
    const RadioGroup& group = GetParam();
    zx::Dialog d;
    ASSERT_TRUE(zx::init_dialog(d, group.resource_id));
    for (size_t i = 0; i < group.radios.size(); ++i) EXPECT_EQ(zx::is_selected(d, group.radios[i]), i == 0);
    zx::release_dialog(d);

    RunningDialog running(group.resource_id);
    ASSERT_NE(running.window, nullptr);
    for (size_t i = 0; i < group.radios.size(); ++i) {
        auto* radio = running.control_as<QRadioButton>(group.radios[i]);
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->isChecked(), i == 0) << group.radios[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FirstRadioSelected,
                         ::testing::Values(RadioGroup{"ReactionChooser", 101, {1008, 1009, 1010}},
                                           RadioGroup{"CaseChooser", 104,
                                                      {1028, 1029, 1033, 1030, 1031, 1032, 1013, 1014, 1015, 1016}},
                                           RadioGroup{"SeriesStart", 115, {1008, 1009}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogModule, ClickOnRadioCallsItsCallbackAndDeselectsTheOthers) {
    RunningDialog running(101, [](zx::Dialog& d) {
        for (int id : {1008, 1009, 1010}) zx::bind_callback(d, id, record_call);
    });
    ASSERT_NE(running.window, nullptr);
    running.control_as<QRadioButton>(1010)->click();
    ASSERT_TRUE(wait_until([] { return log().size() == 1; }));
    Call call = log().calls()[0];
    EXPECT_EQ(call.control_id, 1010);
    EXPECT_EQ(call.event, ControlEvent::clicked);
    EXPECT_TRUE(call.selected) << "the record is updated before the callback runs";
    EXPECT_EQ(call.thread, running.thread());
    EXPECT_FALSE(running.control_as<QRadioButton>(1008)->isChecked());
    EXPECT_TRUE(running.control_as<QRadioButton>(1010)->isChecked());

    // A click on the selected radio keeps it selected and still calls back.
    running.control_as<QRadioButton>(1010)->click();
    ASSERT_TRUE(wait_until([] { return log().size() == 2; }));
    EXPECT_TRUE(log().calls()[1].selected);
    EXPECT_TRUE(running.control_as<QRadioButton>(1010)->isChecked());
    EXPECT_FALSE(running.finished()) << "radio buttons do not close the dialog";
}

TEST_F(DialogModule, ProgramSelectingARadioDeselectsTheOthersOfItsGroup) {
    zx::Dialog d;
    ASSERT_TRUE(zx::init_dialog(d, 104));
    zx::set_selected(d, 1016, true);
    EXPECT_TRUE(zx::is_selected(d, 1016));
    EXPECT_FALSE(zx::is_selected(d, 1028));
    zx::set_selected(d, 1016, false);
    EXPECT_FALSE(zx::is_selected(d, 1016));
    zx::release_dialog(d);
}

// ---- values written by the program ----------------------------------------

// Bound to "More Info" of the case chooser: writes into the other controls.
void write_values(zx::Dialog& d, int id, ControlEvent event) {
    record_call(d, id, event);
    zx::set_text(d, 1051, "12.5");
    zx::set_text(d, 1052, "12.5");
    zx::set_selected(d, 1016, true);
    zx::set_enabled(d, 1051, true);
    zx::set_scroll_position(d, 1036, 75);
}

TEST_F(DialogModule, ValuesWrittenByTheProgramCallNoCallback) {
    RunningDialog running(104, [](zx::Dialog& d) {
        for (int id : {1051, 1052, 1053, 1036, 1016, 1028}) zx::bind_callback(d, id, record_call);
        zx::bind_callback(d, 1048, write_values);
        zx::set_text(d, 1053, "1.5");      // before the dialog shows
        zx::set_scroll_range(d, 1036, 100);
        zx::set_scroll_position(d, 1036, 50);
    });
    ASSERT_NE(running.window, nullptr);
    EXPECT_EQ(running.control_as<QLineEdit>(1053)->text(), "1.5");
    running.control_as<QPushButton>(1048)->click();
    ASSERT_TRUE(wait_until([] { return log().size() >= 1; }));
    settle();
    ASSERT_EQ(log().size(), 1u) << "only the click itself calls back";
    EXPECT_EQ(log().calls()[0].control_id, 1048);
    EXPECT_EQ(running.control_as<QLineEdit>(1051)->text(), "12.5");
    EXPECT_TRUE(running.control_as<QLineEdit>(1051)->isEnabled());
    EXPECT_TRUE(running.control_as<QRadioButton>(1016)->isChecked());
    EXPECT_FALSE(running.control_as<QRadioButton>(1028)->isChecked());
    EXPECT_EQ(running.control_as<QScrollBar>(1036)->value(), 75);
    EXPECT_FALSE(running.finished()) << "a button with a callback leaves closing to it";
}

// ---- edit fields ----------------------------------------------------------

TEST_F(DialogModule, TypingCallsTheEditCallbackOnEveryChange) {
    RunningDialog running(104, [](zx::Dialog& d) {
        zx::set_enabled(d, 1051, true);
        zx::bind_callback(d, 1051, record_call);
    });
    ASSERT_NE(running.window, nullptr);
    auto* edit = running.control_as<QLineEdit>(1051);
    edit->selectAll();
    const std::vector<std::pair<int, QString>> keys = {
        {Qt::Key_1, "1"}, {Qt::Key_2, "2"}, {Qt::Key_Period, "."}, {Qt::Key_5, "5"}, {Qt::Key_Backspace, ""}};
    const std::vector<std::string> texts = {"1", "12", "12.", "12.5", "12."};
    for (size_t i = 0; i < keys.size(); ++i) {
        press_key(edit, keys[i].first, keys[i].second);
        ASSERT_TRUE(wait_until([i] { return log().size() == i + 1; })) << "key " << i;
        Call call = log().calls()[i];
        EXPECT_EQ(call.control_id, 1051);
        EXPECT_EQ(call.event, ControlEvent::text_changed);
        EXPECT_EQ(call.text, texts[i]);
        EXPECT_EQ(call.thread, running.thread());
    }
}

TEST_F(DialogModule, DisabledEditTakesNoTyping) {
    RunningDialog running(104, [](zx::Dialog& d) { zx::bind_callback(d, 1052, record_call); });
    ASSERT_NE(running.window, nullptr);
    press_key(running.control(1052), Qt::Key_7, "7");
    settle();
    EXPECT_EQ(log().size(), 0u);
}

// ---- the scroll bar -------------------------------------------------------

enum class Move { left_arrow, right_arrow, page_left, page_right, drag, first, last, left_key, right_key };

struct ScrollCase {
    const char* name;
    int start;  // set by the program before the move
    Move move;
    int drag_to;
    int expected;
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollBarMoves : public ::testing::TestWithParam<ScrollCase> {
protected:
    void SetUp() override { log().clear(); }
};

void do_move(QScrollBar* bar, const ScrollCase& c) {
    switch (c.move) {
        case Move::left_arrow: click_at(bar, scroll_bar_part(bar, QStyle::SC_ScrollBarSubLine)); break;
        case Move::right_arrow: click_at(bar, scroll_bar_part(bar, QStyle::SC_ScrollBarAddLine)); break;
        case Move::page_left: click_at(bar, scroll_bar_part(bar, QStyle::SC_ScrollBarSubPage)); break;
        case Move::page_right: click_at(bar, scroll_bar_part(bar, QStyle::SC_ScrollBarAddPage)); break;
        case Move::first: press_key(bar, Qt::Key_Home); break;
        case Move::last: press_key(bar, Qt::Key_End); break;
        case Move::left_key: press_key(bar, Qt::Key_Left); break;
        case Move::right_key: press_key(bar, Qt::Key_Right); break;
        case Move::drag:
            // what the thumb does under the mouse
            bar->setSliderDown(true);
            bar->setSliderPosition(c.drag_to);
            bar->setSliderDown(false);
            break;
    }
}

TEST_P(ScrollBarMoves, MoveClampsToOneToRangeAndCallsBack) {
    const ScrollCase c = GetParam();
    static int start;
    start = c.start;
    RunningDialog running(104, [](zx::Dialog& d) {
        zx::set_scroll_range(d, 1036, 100);
        zx::set_scroll_position(d, 1036, start);
        zx::set_scroll_line_step(d, 1036, 25);
        zx::set_scroll_page_step(d, 1036, 30);
        zx::bind_callback(d, 1036, record_call);
    });
    ASSERT_NE(running.window, nullptr);
    auto* bar = running.control_as<QScrollBar>(1036);
    ASSERT_NE(bar, nullptr);
    do_move(bar, c);
    ASSERT_TRUE(wait_until([] { return log().size() >= 1; }));
    settle(30);
    ASSERT_EQ(log().size(), 1u);
    Call call = log().calls()[0];
    EXPECT_EQ(call.event, ControlEvent::scrolled);
    EXPECT_EQ(call.position, c.expected) << "moved before the callback runs";
    EXPECT_EQ(call.thread, running.thread());
    EXPECT_EQ(bar->value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ScrollBarMoves,
    ::testing::Values(ScrollCase{"LeftArrowFrom50", 50, Move::left_arrow, 0, 25},
                      ScrollCase{"LeftArrowFrom25ClampsTo1", 25, Move::left_arrow, 0, 1},
                      ScrollCase{"LeftArrowFrom0ClampsTo1", 0, Move::left_arrow, 0, 1},
                      ScrollCase{"RightArrowFrom0MovesOnFrom0", 0, Move::right_arrow, 0, 25},
                      ScrollCase{"RightArrowAt100Stays", 100, Move::right_arrow, 0, 100},
                      ScrollCase{"LeftKeyFrom75", 75, Move::left_key, 0, 50},
                      ScrollCase{"RightKeyFrom0", 0, Move::right_key, 0, 25},
                      ScrollCase{"PageLeftFrom10ClampsTo1", 10, Move::page_left, 0, 1},
                      ScrollCase{"PageRightFrom50", 50, Move::page_right, 0, 80},
                      ScrollCase{"PageRightFrom90ClampsTo100", 90, Move::page_right, 0, 100},
                      ScrollCase{"DragTo62", 50, Move::drag, 62, 62},
                      ScrollCase{"DragTo63", 50, Move::drag, 63, 63},
                      ScrollCase{"First", 50, Move::first, 0, 1},
                      ScrollCase{"Last", 50, Move::last, 0, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogModule, ScrollPositionZeroShowsTheThumbAtTheLeftEnd) {
    RunningDialog running(104, [](zx::Dialog& d) {
        zx::set_scroll_range(d, 1036, 100);
        zx::set_scroll_position(d, 1036, 0);
    });
    ASSERT_NE(running.window, nullptr);
    auto* bar = running.control_as<QScrollBar>(1036);
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 100);
}

// The chooser's snap: the callback stores the snapped position, which may
// be 0; the next arrow moves on from there.
void snap_to_quarters(zx::Dialog& d, int id, ControlEvent event) {
    int p = zx::get_scroll_position(d, id);
    zx::set_scroll_position(d, id, 25 * static_cast<int>((p + 12.5) / 25));
    record_call(d, id, event);
}

TEST_F(DialogModule, SnappedPositionIsWhereTheNextArrowStarts) {
    RunningDialog running(104, [](zx::Dialog& d) {
        zx::set_scroll_range(d, 1036, 100);
        zx::set_scroll_position(d, 1036, 25);
        zx::set_scroll_line_step(d, 1036, 25);
        zx::bind_callback(d, 1036, snap_to_quarters);
    });
    ASSERT_NE(running.window, nullptr);
    auto* bar = running.control_as<QScrollBar>(1036);
    const std::vector<std::pair<Move, int>> steps = {{Move::left_arrow, 0}, {Move::right_arrow, 25}};
    for (size_t i = 0; i < steps.size(); ++i) {
        do_move(bar, ScrollCase{"", 0, steps[i].first, 0, 0});
        ASSERT_TRUE(wait_until([i] { return log().size() == i + 1; }));
        EXPECT_EQ(log().calls()[i].position, steps[i].second) << "step " << i;
    }
    settle(30);
    EXPECT_EQ(bar->value(), 25);
}

// ---- closing --------------------------------------------------------------

TEST_F(DialogModule, ButtonWithoutCallbackClosesWithItsId) {
    RunningDialog running(110);
    ASSERT_NE(running.window, nullptr);
    running.control_as<QPushButton>(1042)->click();
    EXPECT_EQ(running.result(), 1042);
    EXPECT_TRUE(zx::wait_for_dialog_closed(110, zx::test::scaled_ms(2000)));
}

TEST_F(DialogModule, CallbackThatClosesEndsTheRunWithItsId) {
    RunningDialog running(110, [](zx::Dialog& d) {
        zx::bind_callback(d, 1048, record_call);
        zx::bind_callback(d, 1043, close_with_77);
    });
    ASSERT_NE(running.window, nullptr);
    running.control_as<QPushButton>(1048)->click();
    ASSERT_TRUE(wait_until([] { return log().size() == 1; }));
    settle();
    EXPECT_FALSE(running.finished()) << "Print keeps the dialog open";
    running.control_as<QPushButton>(1043)->click();
    EXPECT_EQ(running.result(), 77);
}

// The student goes on clicking while a callback still runs: the choice made
// before the closing button is not lost, and nothing after it runs.
std::atomic<bool> slow_call_started{false};

void slow_record_call(zx::Dialog& d, int id, ControlEvent event) {
    slow_call_started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    record_call(d, id, event);
}

TEST_F(DialogModule, ClicksMadeWhileACallbackRunsAreKeptUpToTheClosingButton) {
    RunningDialog running(115, [](zx::Dialog& d) {
        zx::bind_callback(d, 1009, slow_record_call);
        zx::bind_callback(d, 1008, record_call);
    });
    ASSERT_NE(running.window, nullptr);
    slow_call_started = false;
    running.control_as<QRadioButton>(1009)->click();
    ASSERT_TRUE(wait_until([] { return slow_call_started.load(); }));
    running.control_as<QRadioButton>(1008)->click();
    running.control_as<QPushButton>(1)->click();
    running.control_as<QRadioButton>(1009)->click();  // after the close: ignored
    EXPECT_EQ(running.result(), 1);
    const std::vector<Call> calls = log().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].control_id, 1009);
    EXPECT_EQ(calls[1].control_id, 1008);
}

struct KeyCase {
    const char* name;
    int resource_id;
    int key;            // Escape, Enter, or 0 for the close box
    int expected;       // closing id, or 0 when the dialog stays open
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeysAndCloseBox : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysAndCloseBox, CloseAsTheKeysSay) {
    const KeyCase c = GetParam();
    RunningDialog running(c.resource_id);
    ASSERT_NE(running.window, nullptr);
    if (c.key == 0) {
        running.window->close();
    } else {
        press_key(running.window, c.key);
    }
    if (c.expected == 0) {
        settle();
        EXPECT_FALSE(running.finished());
        EXPECT_TRUE(running.window->isVisible());
    } else {
        EXPECT_EQ(running.result(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysAndCloseBox,
                         ::testing::Values(KeyCase{"EscapeInAboutBox", 116, Qt::Key_Escape, 2},
                                           KeyCase{"EscapeInSplash", 121, Qt::Key_Escape, 2},
                                           KeyCase{"EscapeInReactionChooser", 101, Qt::Key_Escape, 2},
                                           KeyCase{"EscapeInCaseChooser", 104, Qt::Key_Escape, 2},
                                           KeyCase{"EscapeInRunParameters", 119, Qt::Key_Escape, 2},
                                           KeyCase{"EscapeInCommentaryOk", 130, Qt::Key_Escape, 2},
                                           KeyCase{"EscapeInSeriesStart", 115, Qt::Key_Escape, 2},
                                           KeyCase{"EscapeInEndOfRun", 110, Qt::Key_Escape, 2},
                                           KeyCase{"CloseBoxOfRunParameters", 119, 0, 2},
                                           KeyCase{"EnterInReactionChooser", 101, Qt::Key_Return, 1},
                                           KeyCase{"KeypadEnterInSeriesStart", 115, Qt::Key_Enter, 1},
                                           KeyCase{"EnterInEndOfRunDoesNothing", 110, Qt::Key_Return, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogModule, EscapeCallsTheCallbackBoundToCancel) {
    RunningDialog running(121, [](zx::Dialog& d) { zx::bind_callback(d, 2, record_call); });
    ASSERT_NE(running.window, nullptr);
    press_key(running.window, Qt::Key_Escape);
    ASSERT_TRUE(wait_until([] { return log().size() == 1; }));
    EXPECT_EQ(log().calls()[0].control_id, 2);
    EXPECT_EQ(log().calls()[0].thread, running.thread());
    settle();
    EXPECT_FALSE(running.finished()) << "the callback decides";
}

TEST_F(DialogModule, EnterPressesADefaultButtonThatHasACallback) {
    RunningDialog running(119, [](zx::Dialog& d) { zx::bind_callback(d, 1098, record_call); });
    ASSERT_NE(running.window, nullptr);
    press_key(running.control(1048), Qt::Key_Return);  // focus on another button
    ASSERT_TRUE(wait_until([] { return log().size() == 1; }));
    EXPECT_EQ(log().calls()[0].control_id, 1098);
    settle();
    EXPECT_FALSE(running.finished());
}

// ---- threads --------------------------------------------------------------

// The dialog holds the frame's input through the frame itself (below), not
// through the toolkit's modality, which would hold a dialog opened from the
// menu as well.
TEST_F(DialogModule, OpenDialogHoldsNoOtherDialog) {
    RunningDialog running(130);
    ASSERT_NE(running.window, nullptr);
    EXPECT_EQ(running.window->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    RunningDialog second(116);
    ASSERT_NE(second.window, nullptr);
    EXPECT_TRUE(running.window->isVisible());
    press_key(running.window, Qt::Key_Return);
    EXPECT_EQ(running.result(), 1) << "the first dialog still takes its keys";
    press_key(second.window, Qt::Key_Escape);
    EXPECT_EQ(second.result(), 2);
}

TEST_F(DialogModule, FrameMenusTakeNoInputWhileADialogIsOpen) {
    zx::open_frame();
    auto* frame = qobject_cast<QMainWindow*>(zx::frame_widget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->menuBar()->isEnabled());
    {
        RunningDialog running(115);
        ASSERT_NE(running.window, nullptr);
        EXPECT_FALSE(frame->menuBar()->isEnabled());
        EXPECT_EQ(running.window->parentWidget(), frame) << "the dialog belongs to the frame";
        press_key(running.window, Qt::Key_Return);
        EXPECT_EQ(running.result(), 1);
    }
    EXPECT_TRUE(frame->menuBar()->isEnabled());
    zx::close_frame();
}

TEST_F(DialogModule, DialogRunOnTheGuiThreadRunsItsCallbacksThere) {
    const std::thread::id gui = std::this_thread::get_id();
    QTimer::singleShot(0, [] {
        QWidget* window = zx::find_open_dialog(119, zx::test::scaled_ms(2000));
        if (window == nullptr) return;
        qobject_cast<QPushButton*>(zx::find_dialog_control(window, 1098))->click();
        // once the refresh has run, close through a callback
        QTimer::singleShot(20, [window] {
            qobject_cast<QPushButton*>(zx::find_dialog_control(window, 1048))->click();
        });
    });
    zx::Dialog d;
    ASSERT_TRUE(zx::init_dialog(d, 119));
    zx::bind_callback(d, 1098, record_call);
    zx::bind_callback(d, 1048, close_with_77);
    EXPECT_EQ(zx::run_dialog(d), 77);
    zx::release_dialog(d);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log().calls()[0].control_id, 1098);
    EXPECT_EQ(log().calls()[0].thread, gui);
    EXPECT_TRUE(zx::wait_for_dialog_closed(119, zx::test::scaled_ms(1000)));
}

TEST_F(DialogModule, EscapeClosesADialogRunOnTheGuiThread) {
    QTimer::singleShot(0, [] {
        if (QWidget* window = zx::find_open_dialog(116, zx::test::scaled_ms(2000))) press_key(window, Qt::Key_Escape);
    });
    zx::Dialog d;
    ASSERT_TRUE(zx::init_dialog(d, 116));
    EXPECT_EQ(zx::run_dialog(d), 2);
    zx::release_dialog(d);
    EXPECT_TRUE(zx::wait_for_dialog_closed(116, zx::test::scaled_ms(1000)));
}

TEST_F(DialogModule, UnknownResourceOrControlIsHarmless) {
    zx::Dialog d;
    EXPECT_FALSE(zx::init_dialog(d, 999));
    EXPECT_EQ(d.record, nullptr);
    ASSERT_TRUE(zx::init_dialog(d, 101));
    zx::set_text(d, 4242, "x");
    EXPECT_EQ(zx::get_text(d, 4242), "");
    EXPECT_FALSE(zx::is_selected(d, 4242));
    zx::release_dialog(d);
    zx::release_dialog(d);  // twice is fine
}

}  // namespace
