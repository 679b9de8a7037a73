// The Energy and Series Results windows on the screen: beside the plot
// windows when a series starts and there is room, from the View menu
// otherwise; fed as the trajectories end; saved as PNG; their help.
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

#include <mutex>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "core/records.h"
#include "platform/gui_thread.h"
#include "platform/inspection.h"
#include "platform/services.h"
#include "platform/widget_windows.h"
#include "platform/window.h"
#include "resources/dialog_ids.h"
#include "ui/chart_windows.h"
#include "ui/exports.h"
#include "ui/program.h"
#include "ui/results_view.h"

namespace zx::test {
namespace {

bool large_screen() {
    const QSize size = QGuiApplication::primaryScreen()->size();
    return size.width() >= 1600 && size.height() >= 1000;
}

ResultsView* view_of(const char* name) { return dynamic_cast<ResultsView*>(widget_window_content(name)); }

QRect outer_of(const char* name) {
    QWidget* content = widget_window_content(name);
    return content != nullptr ? content->parentWidget()->geometry() : QRect();
}

std::mutex pages_lock;
std::vector<std::string> pages;

bool record_page(const std::string&, const std::vector<std::string>& args) {
    std::lock_guard<std::mutex> hold(pages_lock);
    pages.push_back(args.empty() ? std::string() : args.back());
    return true;
}

class ResultsWindows : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        install_results_windows();
    }
    void TearDown() override {
        close_widget_window(energy_window_name);
        close_widget_window(results_window_name);
        set_detached_starter(nullptr);
        DesktopTest::TearDown();
    }
    // A finished trajectory as the run loop hands it over.
    static void finish_trajectory(int32_t n, bool reactive) {
        TrajectoryRecord r{};
        r.trajectory = n;
        r.energy = 13.5 + 0.05 * n;
        r.reactive = reactive;
        r.energies.before = {12.0, 1.5, 0.0};
        r.energies.after = {reactive ? 3.0 : 11.0, reactive ? 10.5 : 2.5, 0.0};
        add_result_row(program.results, r, 3, 10, 5);
    }
};

TEST_F(ResultsWindows, OpenBesideThePlotWindowsWhereThereIsRoomAndLeaveTheSurfaceInFront) {
    set_up_plot_windows(3);
    const int front = front_window();
    begin_series_windows();
    settle();
    if (!large_screen()) {
        EXPECT_EQ(view_of(energy_window_name), nullptr) << "no room beside the plot windows";
        EXPECT_EQ(view_of(results_window_name), nullptr);
        return;
    }
    ASSERT_NE(view_of(energy_window_name), nullptr);
    ASSERT_NE(view_of(results_window_name), nullptr);
    EXPECT_EQ(front_window(), front) << "the plot window in front stays in front";
    const std::vector<QRect> plots = canvas_window_rects();
    ASSERT_FALSE(plots.empty());
    for (const char* name : {energy_window_name, results_window_name}) {
        const QRect outer = outer_of(name);
        EXPECT_TRUE(document_area_rect().contains(outer)) << name;
        for (const QRect& plot : plots) EXPECT_FALSE(outer.intersects(plot)) << name << " covers a plot window";
    }
}

TEST_F(ResultsWindows, ViewMenuOpensThemOnAnyScreenAndTheyFollowTheSeries) {
    set_up_plot_windows(3);
    begin_series_windows();
    const int entries = menu_entry_count(ids::menu::view);
    ASSERT_GE(entries, 4);
    EXPECT_EQ(menu_entry_text(ids::menu::view, entries - 1), "&Energy Bookkeeping");
    EXPECT_EQ(menu_entry_text(ids::menu::view, entries), "Series &Results");
    trigger_menu_entry(ids::menu::view, entries - 1);
    trigger_menu_entry(ids::menu::view, entries);
    ASSERT_NE(view_of(energy_window_name), nullptr);
    ASSERT_NE(view_of(results_window_name), nullptr);

    for (int n = 1; n <= 4; ++n) finish_trajectory(n, n % 2 == 0);
    ASSERT_TRUE(wait_for([] {
        return view_of(energy_window_name)->rows_shown() == 4 && view_of(results_window_name)->rows_shown() == 4;
    })) << "the rows reach both windows";
    const int32_t series = view_of(results_window_name)->series_shown();

    // The next series starts both again.
    begin_series_windows();
    ASSERT_TRUE(wait_for([series] {
        return view_of(energy_window_name)->series_shown() != series &&
               view_of(results_window_name)->series_shown() != series;
    }));
    EXPECT_EQ(view_of(energy_window_name)->rows_shown(), 0u);
    EXPECT_EQ(view_of(results_window_name)->rows_shown(), 0u);

    // Closed with its close box, it comes back from the menu.
    widget_window_content(energy_window_name)->parentWidget()->close();
    settle();
    EXPECT_EQ(view_of(energy_window_name), nullptr);
    trigger_menu_entry(ids::menu::view, entries - 1);
    EXPECT_NE(view_of(energy_window_name), nullptr);
}

TEST_F(ResultsWindows, RowsAddedOnTheRunThreadReachTheOpenWindows) {
    const int entries = menu_entry_count(ids::menu::view);
    trigger_menu_entry(ids::menu::view, entries - 1);
    trigger_menu_entry(ids::menu::view, entries);
    begin_series_results(program.results, 22, 0);
    constexpr int rows = 300;
    RunThread run([] {
        for (int n = 1; n <= rows; ++n) {
            TrajectoryRecord r{};
            r.trajectory = n;
            r.reactive = n % 7 == 0;
            add_result_row(program.results, r, 22, 2001, 5);
        }
    });
    EXPECT_TRUE(wait_for([] {
        return view_of(energy_window_name)->rows_shown() == rows && view_of(results_window_name)->rows_shown() == rows;
    })) << "every row, however fast they come";
}

TEST_F(ResultsWindows, FileMenuHasTheExportsBeforeExit) {
    const int entries = menu_entry_count(ids::menu::file);
    ASSERT_GE(entries, 4);
    EXPECT_EQ(menu_entry_text(ids::menu::file, entries), "E&xit\tCtrl+C");
    EXPECT_EQ(menu_entry_text(ids::menu::file, entries - 3), "Export Series (CSV)...");
    EXPECT_EQ(menu_entry_text(ids::menu::file, entries - 2), "Export Trajectory (CSV)...");
    EXPECT_EQ(menu_entry_text(ids::menu::file, entries - 1), "Save Window As PNG...");
}

TEST_F(ResultsWindows, SaveWindowAsPngTakesTheDrawingOfTheWindowInFront) {
    set_up_plot_windows(3);
    trigger_menu_entry(ids::menu::view, menu_entry_count(ids::menu::view));   // Series Results
    settle();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string folder = scratch.path().toStdString();
    auto file = [&folder](const char* name) { return folder + "/" + name; };
    std::string message;
    focus_widget_window(results_window_name);
    settle();
    ASSERT_TRUE(write_window_png(file("results.png"), message)) << message;
    const QImage chart(QString::fromStdString(file("results.png")));
    QWidget* drawing = widget_window_content(results_window_name)->findChild<QWidget*>(QStringLiteral("window_drawing"));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(chart.size(), drawing->grab().size()) << "the chart, without the window's button row";

    focus_window(potential_map);
    settle();
    ASSERT_TRUE(write_window_png(file("surface.png"), message)) << message;
    const QImage map(QString::fromStdString(file("surface.png")));
    EXPECT_EQ(map.size(), QSize(680, 400)) << "the part of the canvas its window shows";

    EXPECT_FALSE(write_window_png(folder, message)) << "a folder is no file";
    EXPECT_NE(message.find(folder), std::string::npos) << message;
}

TEST_F(ResultsWindows, HelpButtonsOfBothWindowsOpenTheirPage) {
    set_up_plot_windows(3);
    const int entries = menu_entry_count(ids::menu::view);
    trigger_menu_entry(ids::menu::view, entries - 1);
    trigger_menu_entry(ids::menu::view, entries);
    {
        std::lock_guard<std::mutex> hold(pages_lock);
        pages.clear();
    }
    set_detached_starter(record_page);
    for (const char* name : {"energy_help", "results_help"}) {
        auto* button = frame_widget()->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    ASSERT_TRUE(wait_for([] {
        std::lock_guard<std::mutex> hold(pages_lock);
        return pages.size() >= 2;
    }));
    std::lock_guard<std::mutex> hold(pages_lock);
    for (const std::string& page : pages) EXPECT_NE(page.find("results.htm"), std::string::npos) << page;
}

}  // namespace
}  // namespace zx::test
