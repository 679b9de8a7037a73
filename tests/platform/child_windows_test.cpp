// Child windows by unit: creating, closing, the active window, configuring,
// placing in character cells, focus; and the message box.
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <QAbstractButton>
#include <QLabel>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScrollArea>
#include <QTextBoundaryFinder>
#include <QTimer>

#include "platform/frame_commands.h"
#include "platform/gui_thread.h"
#include "platform/inspection.h"
#include "tests/platform/fixture.h"
#include "tests/support/dialog_driving.h"

namespace zx::test {
namespace {

WindowConfig request(int16_t width, int16_t height, int16_t columns, int16_t rows, int16_t colours, int cell_width,
                     int cell_height, const char* title) {
    WindowConfig c{width, height, columns, rows, colours, (cell_width << 16) | cell_height, {}};
    std::memset(c.title, ' ', sizeof c.title);
    std::memcpy(c.title, title, std::strlen(title));
    return c;
}

TEST_F(Canvases, UnitZeroAndSixAreTheSameWindow) {
    EXPECT_TRUE(window_exists(0));
    EXPECT_TRUE(window_exists(6));
    set_active_window(0);
    EXPECT_EQ(active_window(), 6);
    set_text_position(1, 1);
    output_text("same", 4);
    EXPECT_EQ(text_row(0, 1).substr(0, 4), "same");
    EXPECT_EQ(text_row(6, 1).substr(0, 4), "same");
}

TEST_F(Canvases, OpenedWindowsHaveScreenSizedCanvasesOfTheirOwn) {
    open_window(11, "Animation");
    EXPECT_TRUE(window_exists(11));
    EXPECT_EQ(active_window(), 6) << "opening does not redirect drawing";
    EXPECT_GE(canvas_width(11), 1024);
    EXPECT_GE(canvas_height(11), 768);
    set_active_window(11);
    set_background_rgb(0x000044);
    clear_window();
    EXPECT_EQ(canvas_pixel(11, 5, 5), 0x000044u);
    EXPECT_EQ(canvas_pixel(6, 5, 5), 0u);
}

TEST_F(Canvases, MissingUnitCannotBecomeActive) {
    set_active_window(12);
    EXPECT_EQ(active_window(), 6);
    EXPECT_EQ(canvas_pixel(12, 0, 0), 0u);
    EXPECT_EQ(text_row(12, 1), "");
}

TEST_F(Canvases, ClosingTheActiveWindowSendsDrawingToTheDefaultWindow) {
    open_window(33, "Information about the cases");
    set_active_window(33);
    close_window(33);
    EXPECT_FALSE(window_exists(33));
    EXPECT_EQ(active_window(), 6);
    set_colour_rgb(0x3333FF);
    fill_rectangle(0, 0, 1, 1);
    EXPECT_EQ(canvas_pixel(6, 0, 0), 0x3333FFu);
    close_window(33);   // twice: nothing
    open_window(33, "Information about the cases");   // reopened fresh
    EXPECT_EQ(canvas_pixel(33, 0, 0), 0u);
}

TEST_F(Canvases, DerivedSizesAreFilledIn) {
    WindowConfig c = request(-1, -1, -1, -1, 256, 10, 18, "Positions vs time");
    EXPECT_TRUE(configure_window(c));
    EXPECT_EQ(c.width_pixels, canvas_width(6));
    EXPECT_EQ(c.height_pixels, canvas_height(6));
    EXPECT_EQ(c.text_columns, canvas_width(6) / 10);
    EXPECT_EQ(c.text_rows, canvas_height(6) / 18);
    EXPECT_EQ(c.font_cell, (10 << 16) | 18);
    EXPECT_TRUE(configure_window(c)) << "the filled-in request is met exactly";
    EXPECT_GE(c.text_rows, 30) << "row 30 of the positions window exists";
}

struct RefusedCase {
    const char* name;
    WindowConfig config;
    WindowConfig adjusted;   // only the checked fields
};

class RefusedConfig : public Canvases, public ::testing::WithParamInterface<RefusedCase> {};

// A request that cannot be met is changed to the nearest one that can; that
// one is then met exactly.
TEST_P(RefusedConfig, IsAdjustedThenMet) {
    WindowConfig c = GetParam().config;
    const WindowConfig& expected = GetParam().adjusted;
    EXPECT_FALSE(configure_window(c));
    EXPECT_EQ(c.font_cell, expected.font_cell);
    EXPECT_EQ(c.colours, expected.colours);
    EXPECT_EQ(c.text_columns, expected.text_columns);
    EXPECT_EQ(c.width_pixels, expected.width_pixels);
    EXPECT_TRUE(configure_window(c));
    EXPECT_EQ(canvas_width(6), c.width_pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedConfig,
    ::testing::Values(RefusedCase{"odd_cell", request(800, 600, -1, -1, 256, 9, 17, "x"),
                                  request(800, 600, 100, 0, 256, 8, 16, "")},
                      RefusedCase{"large_cell", request(800, 600, -1, -1, 256, 12, 20, "x"),
                                  request(800, 600, 80, 0, 256, 10, 18, "")},
                      RefusedCase{"too_many_colours", request(800, 600, -1, -1, 300, 8, 16, "x"),
                                  request(800, 600, 100, 0, 256, 8, 16, "")},
                      RefusedCase{"more_columns_than_fit", request(800, 600, 200, -1, 256, 8, 16, "x"),
                                  request(800, 600, 100, 0, 256, 8, 16, "")},
                      RefusedCase{"no_width", request(0, 600, -1, -1, 256, 8, 16, "x"),
                                  request(8, 600, 1, 0, 256, 8, 16, "")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Canvases, GeometryOfAMissingWindowOrTheFrameWithoutAFrameChangesNothing) {
    set_window_geometry(12, WindowState::place, 6, 4, 20, 88);
    set_window_geometry(frame_unit, WindowState::maximise, 0, 0, 0, 0);
    EXPECT_FALSE(window_exists(12));
    EXPECT_EQ(frame_widget(), nullptr);
}

TEST_F(Canvases, MessageBoxWithoutAFrameIsWrittenOut) {
    show_message_box("Print error", " OPPS - could not create temporary file");
    EXPECT_EQ(last_message_box(), "Print error\n OPPS - could not create temporary file");
}

class FrameWindows : public ::testing::Test {
protected:
    void SetUp() override { open_frame(); }
    void TearDown() override { close_frame(); }
    QMdiArea* area() { return static_cast<QMainWindow*>(frame_widget())->findChild<QMdiArea*>(); }
    QMdiSubWindow* child(int unit) {
        return frame_widget()->findChild<QMdiSubWindow*>(QStringLiteral("unit_%1").arg(unit));
    }
    QSize client(int unit) { return child(unit)->findChild<QScrollArea*>()->viewport()->size(); }
};

// Places and client sizes in cells of each window's font.
TEST_F(FrameWindows, ChildWindowsSitInCharacterCellsOfTheirFont) {
    WindowConfig c = request(-1, -1, -1, -1, 256, 10, 18, "Positions vs time");
    configure_window(c);
    set_window_geometry(0, WindowState::place, 0, 0, 25, 70);
    open_window(10, "Plot On Potential Surface");
    set_window_geometry(10, WindowState::place, 8, 6, 25, 85);
    open_window(12, "Plot On Mass Weighted Potential Surface");
    set_window_geometry(12, WindowState::place, 6, 4, 20, 88);
    ASSERT_NE(child(6), nullptr);
    EXPECT_EQ(child(6)->pos(), QPoint(0, 0));
    EXPECT_EQ(client(6), QSize(700, 450));
    EXPECT_EQ(child(6)->windowTitle(), "Positions vs time");
    EXPECT_EQ(child(10)->pos(), QPoint(64, 96));
    EXPECT_EQ(client(10), QSize(680, 400));
    EXPECT_EQ(child(12)->pos(), QPoint(48, 64));
    EXPECT_EQ(client(12), QSize(704, 320));
    EXPECT_EQ(child(12)->windowTitle(), "Plot On Mass Weighted Potential Surface");
}

TEST_F(FrameWindows, OpenedWindowIsInFrontWithFocusAndActivatingChangesNeither) {
    open_window(11, "Animation");
    open_window(10, "Plot On Potential Surface");
    EXPECT_EQ(area()->currentSubWindow(), child(10));
    set_active_window(11);
    EXPECT_EQ(area()->currentSubWindow(), child(10));
    focus_window(11);
    EXPECT_EQ(area()->currentSubWindow(), child(11));
    close_window(11);
    EXPECT_EQ(child(11), nullptr);
    EXPECT_FALSE(window_exists(11));
}

TEST_F(FrameWindows, MinimiseMaximiseRestore) {
    open_window(10, "Plot On Potential Surface");
    set_window_geometry(10, WindowState::minimise, 0, 0, 0, 0);
    EXPECT_TRUE(child(10)->isMinimized());
    set_window_geometry(10, WindowState::maximise, 0, 0, 0, 0);
    EXPECT_TRUE(child(10)->isMaximized());
    set_window_geometry(10, WindowState::restore, 0, 0, 0, 0);
    EXPECT_FALSE(child(10)->isMaximized());
    set_window_geometry(10, WindowState::place, 8, 6, 25, 85);
    EXPECT_EQ(client(10), QSize(680, 400));
}

TEST_F(FrameWindows, FrameIsPlacedByItsClientArea) {
    set_window_geometry(frame_unit, WindowState::place, 100, 100, 50, 200);
    EXPECT_EQ(frame_widget()->geometry().topLeft(), QPoint(100, 100));
    EXPECT_EQ(area()->width(), 200);
    EXPECT_EQ(area()->height(), 50);
}

// The program's status, set from another thread, is shown in the frame's
// status bar; Pause puts "Paused - " before it and takes it away again.
TEST_F(FrameWindows, StatusBarShowsTheProgramsStatusAndThePause) {
    auto* label = frame_widget()->findChild<QLabel*>(QStringLiteral("program_status"));
    ASSERT_NE(label, nullptr);
    std::thread run([] { set_status_text("Waiting for a case to be chosen"); });
    run.join();
    EXPECT_TRUE(wait_for([&] { return label->text() == "Waiting for a case to be chosen"; })) << label->text().toStdString();
    show_pause_state(true);
    EXPECT_EQ(label->text(), "Paused - Waiting for a case to be chosen");
    EXPECT_EQ(status_text(), "Paused - Waiting for a case to be chosen");
    show_pause_state(false);
    EXPECT_EQ(label->text(), "Waiting for a case to be chosen");
}

// What a message box shown from the run thread looked like before OK.
struct ShownBox {
    bool waited = false;   // the caller was still waiting when the box was seen
    bool returned = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
};

ShownBox show_box_and_press_ok(const char* caption, const char* text) {
    ShownBox shown;
    std::atomic<bool> returned{false};
    std::thread run([&] {
        show_message_box(caption, text);
        returned = true;
    });
    // The box runs its own event loop on this thread; a timer inside that
    // loop looks at it and presses OK.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        shown.waited = !returned.load();
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        shown.buttons = box->standardButtons();
        shown.modality = box->windowModality();
        box->button(QMessageBox::Ok)->click();
    });
    timer.start(10);
    for (int i = 0; i < 500 && !returned.load(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    timer.stop();
    run.join();
    shown.returned = returned.load();
    return shown;
}

// The run thread waits in the message box until OK is pressed on the GUI thread.
TEST_F(FrameWindows, MessageBoxFromTheRunThreadIsModalWithWarningIconAndOk) {
    const ShownBox shown = show_box_and_press_ok(
        "Print error", " OPPS - could not run pbrush.exe\n\tPlease contact your system administrator");
    EXPECT_TRUE(shown.waited) << "the caller waits for OK";
    EXPECT_EQ(shown.title, "Print error");
    EXPECT_EQ(shown.text, " OPPS - could not run pbrush.exe\n\tPlease contact your system administrator");
    EXPECT_EQ(shown.icon, QMessageBox::Warning);
    EXPECT_EQ(shown.buttons, QMessageBox::Ok);
    EXPECT_EQ(shown.modality, Qt::ApplicationModal);
    EXPECT_TRUE(shown.returned);
}

// A unit such as kcal/mole is one word: however the box wraps its lines, it
// never breaks after the slash. Between a digit and a letter (a file name
// like zentrax-0/md_image1.bmp) the slash may still end a line.
TEST_F(FrameWindows, MessageBoxNeverBreaksALineAfterASlashInsideAWord) {
    const ShownBox shown = show_box_and_press_ok(
        "Case Chooser", "Please type a number from 0 up to, but not including, 30.303 kcal/mole.");
    EXPECT_EQ(last_message_box(), "Case Chooser\nPlease type a number from 0 up to, but not including, 30.303 kcal/mole.");
    QString plain = shown.text;
    plain.remove(QChar(0x2060));
    EXPECT_EQ(plain, "Please type a number from 0 up to, but not including, 30.303 kcal/mole.");
    const qsizetype unit = shown.text.indexOf(QStringLiteral("kcal/"));
    ASSERT_GE(unit, 0) << shown.text.toStdString();
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, shown.text);
    for (qsizetype at = unit + 1; at < shown.text.indexOf(QStringLiteral("mole")) + 4; ++at) {
        lines.setPosition(at);
        EXPECT_FALSE(lines.isAtBoundary()) << "a line may break at " << at << " of " << shown.text.toStdString();
    }
}

}  // namespace
}  // namespace zx::test
