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

PacingPlan plan_in_use(const Simulation& s, int rate) {
    if (rate > 0) return PacingPlan{double(rate), std::numeric_limits<double>::infinity(), double(rate), 0.0};
    return pacing_plan(s.run.case_code, s.loop.step_budget, s.loop.plot_interval);
}

Clock::time_point after(Clock::time_point origin, double seconds) {
    return origin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The wakes are read before the stop test, so a stop that comes between the
// test and the wait still ends the wait.
void wait_until(Pacing& pacing, const PacingClock& clock, const std::atomic<bool>& stop_requested,
                Clock::time_point when) {
    uint64_t wakes_seen;
    {
        std::lock_guard<std::mutex> guard(pacing.mutex);
        wakes_seen = pacing.wakes;
    }
    if (stop_requested.load(std::memory_order_acquire)) return;
    clock.wait_until(clock.context, pacing, wakes_seen, when);
}

Clock::time_point steady_now(void*) { return Clock::now(); }

void steady_wait_until(void*, Pacing& pacing, uint64_t wakes_seen, Clock::time_point when) {
    std::unique_lock<std::mutex> guard(pacing.mutex);
    pacing.wake.wait_until(guard, when, [&] { return pacing.wakes != wakes_seen; });
}

constexpr PacingClock steady_clock_of_pacing{nullptr, steady_now, steady_wait_until};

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

const PacingClock& steady_pacing_clock() { return steady_clock_of_pacing; }

void restart_pacing(Pacing& pacing) { pacing.schedule.started = false; }

void set_pacing_rate(Pacing& pacing, int samples_per_second) { pacing.fixed_rate = std::max(samples_per_second, 0); }

void use_program_pacing(Pacing& pacing) { pacing.fixed_rate = Pacing::program_plan; }

void pace_after_sample(Pacing& pacing, const PacingClock& clock, const std::atomic<bool>& stop_requested,
                       const Simulation& s) {
    require_run_thread("pace_after_sample");
    const int rate = pacing.fixed_rate.load();
    if (!s.loop.plotting || rate == 0) return;
    PacingSchedule& schedule = pacing.schedule;
    const Clock::time_point now = clock.now(clock.context);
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
    wait_until(pacing, clock, stop_requested, due);
}

void pace_trajectory_end(Pacing& pacing, const PacingClock& clock, const std::atomic<bool>& stop_requested,
                         const Simulation& s) {
    require_run_thread("pace_trajectory_end");
    PacingSchedule& schedule = pacing.schedule;
    const bool started = schedule.started;
    schedule.started = false;
    if (!started || !s.loop.plotting || pacing.fixed_rate.load() == 0) return;
    // Accelerated, the samples cover more simulated time and the hold shrinks
    // with them; slowed down, it grows.
    const float now_step = s.loop.local_time_step;
    const double scale = now_step > 0.0f ? double(s.loop.initial_time_step) / now_step : 1.0;
    wait_until(pacing, clock, stop_requested, after(schedule.origin, schedule.plan.shortest_seconds * scale));
}

void wake_pacing(Pacing& pacing) {
    {
        std::lock_guard<std::mutex> guard(pacing.mutex);
        ++pacing.wakes;
    }
    pacing.wake.notify_all();
}

}  // namespace zx
