#include "ui/status.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "core/records.h"
#include "platform/window.h"

namespace zx {

namespace {

// A step above this is capped and drawing stops for the rest of the series.
constexpr float largest_plotted_step = 0.1f;

// Written by the run thread (trajectory, count, the series' first step,
// plotting) and the window thread (the step asked for); the text is made
// from all of them under one mutex, so the last change is the one shown.
std::mutex status_mutex;
int shown_trajectory = 0;
int shown_count = 0;
float series_step = 0.0f;
float asked_step = 0.0f;
bool plotting_stopped = false;
bool waiting = false;   // a dialog's text is shown

void show_running_status() {
    const double speed = series_step > 0.0f ? double(asked_step) / series_step : 1.0;
    set_status_text(running_status(shown_trajectory, shown_count, speed, plotting_stopped));
}

}  // namespace

std::string speed_text(double speed) {
    // 1.5 to the third is 3.375 and shows as 3.38, however the float
    // quotient of the two steps came out.
    speed = std::round(speed * 1e6) / 1e6;
    char text[32];
    std::snprintf(text, sizeof text, speed >= 0.1 ? "%.2f" : "%.2g", speed);
    std::string shown = text;
    if (shown.find('.') != std::string::npos && shown.find('e') == std::string::npos) {
        while (shown.back() == '0') shown.pop_back();
        if (shown.back() == '.') shown.pop_back();
    }
    return "x" + shown;
}

std::string running_status(int trajectory, int count, double speed, bool plotting_off) {
    return "Trajectory " + std::to_string(trajectory) + " of " + std::to_string(count) + "   " +
           (plotting_off ? std::string("plotting off") : "speed " + speed_text(speed));
}

void show_trajectory_status(const Simulation& s) {
    std::lock_guard<std::mutex> guard(status_mutex);
    waiting = false;
    shown_trajectory = s.run.trajectory_index;
    shown_count = s.run.trajectory_count;
    if (s.run.trajectory_index == 1) {
        series_step = s.loop.initial_time_step;
        asked_step = speed_control.time_step.load(std::memory_order_acquire);
    }
    plotting_stopped = !s.loop.plotting;
    show_running_status();
}

void show_speed_status(float time_step) {
    std::lock_guard<std::mutex> guard(status_mutex);
    asked_step = time_step;
    // The run thread caps such a step at its next step and stops drawing
    // for the rest of the series, whatever comes after it.
    if (asked_step > largest_plotted_step) plotting_stopped = true;
    if (shown_trajectory > 0 && !waiting) show_running_status();
}

void show_waiting_status(const char* what) {
    std::lock_guard<std::mutex> guard(status_mutex);
    waiting = true;
    set_status_text(what);
}

void end_waiting_status() {
    std::lock_guard<std::mutex> guard(status_mutex);
    waiting = false;
    if (shown_trajectory > 0) show_running_status();
}

void forget_series_status() {
    std::lock_guard<std::mutex> guard(status_mutex);
    shown_trajectory = 0;
}

}  // namespace zx
