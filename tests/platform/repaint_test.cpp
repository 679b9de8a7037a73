// What the window thread repaints after the run thread draws: the changed
// rectangle of each drawing call and nothing more, and nothing at all while
// nothing changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QScrollArea>
#include <QTimer>

#include <functional>
#include <thread>

#include "platform/gui_thread.h"
#include "platform/window.h"
#include "tests/platform/fixture.h"
#include "tests/support/dialog_driving.h"

namespace zx::test {
namespace {

// The region of every paint of one widget, and the timers that fire.
class PaintLog : public QObject {
public:
    QWidget* watched = nullptr;
    QRegion painted;
    int paints = 0;
    int timer_events = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object == watched) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(object) != nullptr) ++timer_events;
        return false;
    }
};

struct DrawRow {
    const char* name;
    void (*draw)();
    QRect changed;   // what the drawing touches, in canvas pixels
};

void PrintTo(const DrawRow& row, std::ostream* os) { *os << row.name; }

const std::vector<uint8_t>& sprite() {
    static const std::vector<uint8_t> bmp =
        make_bmp8({{1, 2, 1, 2}, {2, 1, 2, 1}, {1, 2, 1, 2}}, {0x000000, 0xFF0000, 0x00FF00});
    return bmp;
}

class RepaintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        open_frame();
        set_window_geometry(6, WindowState::place, 0, 0, 30, 80);
        view_ = frame_widget()->findChild<QMdiSubWindow*>(QStringLiteral("unit_6"))->findChild<QScrollArea*>()->widget();
        log_.watched = view_;
        qApp->installEventFilter(&log_);
        ASSERT_TRUE(wait_for([this] { return log_.paints > 0; }, 5000)) << "the window never showed";
        pump_events(100);  // the paints of opening and placing the window
    }
    void TearDown() override {
        qApp->removeEventFilter(&log_);
        close_frame();
    }

    QWidget* view_ = nullptr;
    PaintLog log_;
};

class FrameWindowsRepaint : public RepaintFixture, public ::testing::WithParamInterface<DrawRow> {};
using FrameWindowsQuiet = RepaintFixture;

// Drawn on a thread of its own, as the run thread draws: the window paints
// the rectangle that changed, and only around it.
TEST_P(FrameWindowsRepaint, PaintsTheChangedRectangleOnly) {
    const DrawRow& row = GetParam();
    log_.painted = QRegion();
    std::thread run([&row] {
        set_active_window(6);
        set_colour_rgb(0xFFFF00);
        row.draw();
    });
    run.join();
    if (row.changed.isEmpty()) {  // no pixel changed: nothing to paint
        pump_events(200);
        EXPECT_TRUE(log_.painted.isEmpty());
        return;
    }
    ASSERT_TRUE(wait_for([&] { return log_.painted.contains(row.changed); }, 5000))
        << "painted " << log_.painted.boundingRect().x() << "," << log_.painted.boundingRect().y() << " "
        << log_.painted.boundingRect().width() << "x" << log_.painted.boundingRect().height();
    pump_events(100);
    const QRect visible = view_->visibleRegion().boundingRect();
    EXPECT_TRUE((log_.painted - row.changed.intersected(visible)).isEmpty())
        << "painted beyond the change: " << log_.painted.boundingRect().width() << "x"
        << log_.painted.boundingRect().height();
}

INSTANTIATE_TEST_SUITE_P(
    Drawing, FrameWindowsRepaint,
    ::testing::Values(DrawRow{"line", [] { move_to(100, 120); line_to(140, 110); }, QRect(100, 110, 41, 11)},
                      DrawRow{"rectangle", [] { fill_rectangle(30, 40, 60, 45); }, QRect(30, 40, 31, 6)},
                      DrawRow{"text", [] { set_text_position(3, 5); output_text("AB", 2); }, QRect(32, 32, 16, 16)},
                      DrawRow{"sprite", [] { put_image(200, 50, sprite().data(), sprite().size()); },
                              QRect(200, 50, 4, 3)},
                      DrawRow{"settings_alone", [] { set_colour_index(3); move_to(5, 5); }, QRect()}),
    [](const auto& info) { return std::string(info.param.name); });

// Once a change is shown, the window thread sleeps: no timer fires and
// nothing is painted until the next drawing.
TEST_F(FrameWindowsQuiet, NothingRunsWhileNothingChanges) {
    set_active_window(6);
    set_colour_rgb(0x00FFFF);
    fill_rectangle(10, 10, 20, 20);
    ASSERT_TRUE(wait_for([this] { return log_.painted.contains(QRect(10, 10, 11, 11)); }, 5000));
    pump_events(50);
    log_.paints = 0;
    log_.timer_events = 0;
    pump_events(300);
    EXPECT_EQ(log_.timer_events, 0);
    EXPECT_EQ(log_.paints, 0);
}

}  // namespace
}  // namespace zx::test
