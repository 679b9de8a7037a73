// Running a procedure of the program as its run thread, and using its
// dialogs as a student would.
#pragma once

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
