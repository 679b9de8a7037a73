// A frame on the screen, its plot windows set up as a series starts them,
// and the commentary file; the student's dialogs are driven from here.
#pragma once

#include <QRect>
#include <QWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/dialog_driving.h"

namespace zx::test {

constexpr int positions = 6;
constexpr int potential_map = 10;
constexpr int animation = 11;
constexpr int mass_weighted = 12;
constexpr int case_info = 33;

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The plot windows of an A+BC series, as the first set-up leaves them.
    void set_up_plot_windows(int case_code = 2);
};

// The child window of a unit inside the frame, or null.
QWidget* child_window(int unit);
// Where the text cells of a unit's rows first..last, columns 1..columns,
// lie on the screen.
QRect text_on_screen(int unit, int first_row, int last_row, int columns);
// The dialog as the desktop shows it (caption and border included).
QRect dialog_on_screen(QWidget* dialog);
// Every text cell written in the frame's windows, on the screen, that the
// rectangle covers; one line of description each.
std::vector<std::string> texts_covered_by(const QRect& rect);
// Processes the events that are already queued (a closing window's
// aftermath), without waiting for anything to come.
void settle();

}  // namespace zx::test
