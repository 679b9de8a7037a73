#include "ui/pacing.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

#include "core/records.h"

namespace zx {

namespace {

using Clock = std::chrono::steady_clock;

// Samples a second at the start of a trajectory, by reaction. A+BC: a
// collision of the timing case takes 3 to 5.5 s. A+B==>AB: its 70 passes of
// about 6000 steps take under 2 s each. AB==>A+B: the pair, which mostly
// stays bound for the whole budget of 150000 steps, turns for 7.5 s.
constexpr double three_atom_rate = 400.0;
constexpr double association_rate = 700.0;
constexpr double dissociation_rate = 4000.0;
constexpr double knee_seconds = 5.5;
constexpr double longest_seconds = 7.5;
constexpr double shortest_seconds = 1.0;
// Late by more than this (a dialog, the State menu's pause, a slow
// drawing), the schedule moves on instead of racing to catch up.
constexpr auto pause_slack = std::chrono::milliseconds(100);

constexpr int program_plan = -1;
std::atomic<int> fixed_rate{program_plan};  // program_plan, 0 (no waits) or samples a second

// The waits have a mutex of their own: SpeedControl.lock is never held
// across a wait. Every wake-up counts up `wakes`, so a wake that comes
// between the stop test and the wait is not lost.
std::mutex pacing_mutex;
std::condition_variable pacing_wake;
uint64_t wakes = 0;

// The trajectory being shown (run thread only).
struct Schedule {
    bool started = false;
    Clock::time_point origin{};  // when its first sample was shown
    int64_t sample = 0;
    PacingPlan plan{};
};
Schedule schedule;

bool stop_requested_now() { return speed_control.stop_requested.load(std::memory_order_acquire); }

double reaction_rate(int32_t case_code) {
    if (is_case(case_code, RunCase::association)) return association_rate;
    if (is_case(case_code, RunCase::dissociation)) return dissociation_rate;
    return three_atom_rate;
}

PacingPlan plan_in_use(int rate) {
    if (rate > 0) return PacingPlan{double(rate), std::numeric_limits<double>::infinity(), double(rate), 0.0};
    return pacing_plan(sim.run.case_code, sim.loop.step_budget, sim.loop.plot_interval);
}

Clock::time_point after(Clock::time_point origin, double seconds) {
    return origin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void wait_until(Clock::time_point when) {
    std::unique_lock<std::mutex> guard(pacing_mutex);
    const uint64_t wakes_seen = wakes;
    guard.unlock();
    if (stop_requested_now()) return;
    guard.lock();
    pacing_wake.wait_until(guard, when, [wakes_seen] { return wakes != wakes_seen; });
}

}  // namespace

PacingPlan pacing_plan(int32_t case_code, float step_budget, int plot_interval) {
    PacingPlan plan;
    plan.samples_per_second = reaction_rate(case_code);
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

void restart_pacing() { schedule.started = false; }

void set_pacing_rate(int samples_per_second) { fixed_rate = std::max(samples_per_second, 0); }

void use_program_pacing() { fixed_rate = program_plan; }

void pace_after_sample() {
    const int rate = fixed_rate.load();
    if (!sim.loop.plotting || rate == 0) return;
    const Clock::time_point now = Clock::now();
    if (!schedule.started) {
        // The drawing at the start of a trajectory is shown at once.
        schedule = Schedule{true, now, 0, plan_in_use(rate)};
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

void pace_trajectory_end() {
    const bool started = schedule.started;
    schedule.started = false;
    if (!started || !sim.loop.plotting || fixed_rate.load() == 0) return;
    // Accelerated, the samples cover more simulated time and the hold shrinks
    // with them; slowed down, it grows.
    const float now_step = sim.loop.local_time_step;
    const double scale = now_step > 0.0f ? double(sim.loop.initial_time_step) / now_step : 1.0;
    wait_until(after(schedule.origin, schedule.plan.shortest_seconds * scale));
}

void wake_pacing() {
    {
        std::lock_guard<std::mutex> guard(pacing_mutex);
        ++wakes;
    }
    pacing_wake.notify_all();
}

}  // namespace zx
