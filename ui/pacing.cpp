#include "ui/pacing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

#include "core/case_table.h"
#include "core/records.h"
#include "ui/program.h"
#include "ui/threads.h"

namespace zx {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double knee_seconds = 5.5;
constexpr double longest_seconds = 7.5;
constexpr double shortest_seconds = 1.0;
// Late by more than this (a dialog, the State menu's pause, a slow
// drawing), the schedule moves on instead of racing to catch up.
constexpr auto pause_slack = std::chrono::milliseconds(100);

bool stop_requested_now() { return program.speed.stop_requested.load(std::memory_order_acquire); }

PacingPlan plan_in_use(const Simulation& s, int rate) {
    if (rate > 0) return PacingPlan{double(rate), std::numeric_limits<double>::infinity(), double(rate), 0.0};
    return pacing_plan(s.run.case_code, s.loop.step_budget, s.loop.plot_interval);
}

Clock::time_point after(Clock::time_point origin, double seconds) {
    return origin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void wait_until(Clock::time_point when) {
    Pacing& pacing = program.pacing;
    std::unique_lock<std::mutex> guard(pacing.mutex);
    const uint64_t wakes_seen = pacing.wakes;
    guard.unlock();
    if (stop_requested_now()) return;
    guard.lock();
    pacing.wake.wait_until(guard, when, [&] { return pacing.wakes != wakes_seen; });
}

}  // namespace

PacingPlan pacing_plan(int32_t case_code, float step_budget, int plot_interval) {
    PacingPlan plan;
    plan.samples_per_second = case_row(case_code).pacing_rate;  // by reaction: core/case_table.h
    plan.knee_seconds = knee_seconds;
    const double budget_samples = double(static_cast<int64_t>(step_budget) / std::max(plot_interval, 1));
    const double knee_samples = plan.samples_per_second * knee_seconds;
    plan.faster_samples_per_second =
        std::max(plan.samples_per_second, (budget_samples - knee_samples) / (longest_seconds - knee_seconds));
    plan.shortest_seconds = shortest_seconds;
    return plan;
}

double sample_seconds(const PacingPlan& plan, int64_t sample) {
    const double knee_samples = plan.samples_per_second * plan.knee_seconds;
    if (double(sample) <= knee_samples) return double(sample) / plan.samples_per_second;
    return plan.knee_seconds + (double(sample) - knee_samples) / plan.faster_samples_per_second;
}

double trajectory_seconds(const PacingPlan& plan, int32_t steps, int plot_interval) {
    return std::max(plan.shortest_seconds, sample_seconds(plan, steps / std::max(plot_interval, 1)));
}

void restart_pacing() { program.pacing.schedule.started = false; }

void set_pacing_rate(int samples_per_second) { program.pacing.fixed_rate = std::max(samples_per_second, 0); }

void use_program_pacing() { program.pacing.fixed_rate = Pacing::program_plan; }

void pace_after_sample(const Simulation& s) {
    require_run_thread("pace_after_sample");
    const int rate = program.pacing.fixed_rate.load();
    if (!s.loop.plotting || rate == 0) return;
    PacingSchedule& schedule = program.pacing.schedule;
    const Clock::time_point now = Clock::now();
    if (!schedule.started) {
        // The drawing at the start of a trajectory is shown at once.
        schedule = PacingSchedule{true, now, 0, plan_in_use(s, rate)};
        return;
    }
    ++schedule.sample;
    Clock::time_point due = after(schedule.origin, sample_seconds(schedule.plan, schedule.sample));
    if (now > due + pause_slack) {
        schedule.origin += now - due;
        due = now;
    }
    wait_until(due);
}

void pace_trajectory_end(const Simulation& s) {
    require_run_thread("pace_trajectory_end");
    PacingSchedule& schedule = program.pacing.schedule;
    const bool started = schedule.started;
    schedule.started = false;
    if (!started || !s.loop.plotting || program.pacing.fixed_rate.load() == 0) return;
    // Accelerated, the samples cover more simulated time and the hold shrinks
    // with them; slowed down, it grows.
    const float now_step = s.loop.local_time_step;
    const double scale = now_step > 0.0f ? double(s.loop.initial_time_step) / now_step : 1.0;
    wait_until(after(schedule.origin, schedule.plan.shortest_seconds * scale));
}

void wake_pacing() {
    Pacing& pacing = program.pacing;
    {
        std::lock_guard<std::mutex> guard(pacing.mutex);
        ++pacing.wakes;
    }
    pacing.wake.notify_all();
}

}  // namespace zx
