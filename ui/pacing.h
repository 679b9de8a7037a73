// Paces the drawing of a trajectory so that a student can follow it.
//
// Unpaced, a trajectory is over in a fraction of a second. While plotting
// is on, the run thread waits after every plotted sample for the sample's
// turn, so that at the starting speed every trajectory takes 1 to 8 seconds
// to watch. The integration is never touched: only the waits between the
// drawings change. Accelerate and Slow Down change the simulated time each
// sample covers, not the rate of the samples. With plotting off nothing
// waits.
//
// A trajectory's samples come at the reaction's own rate; one that is still
// running when 5.5 s have passed goes on at the rate that brings even a
// trajectory of the whole step budget to its end by 7.5 s. A trajectory that
// ends sooner than 1 s (at the starting speed) stays on the screen until
// that second is over.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace zx {

struct Simulation;

// The waits of a series.
struct PacingPlan {
    double samples_per_second;       // from the start of a trajectory
    double knee_seconds;             // from then on...
    double faster_samples_per_second;  // ...at this rate (never slower)
    double shortest_seconds;         // a trajectory is held at least this long
};

// The clock the waits are measured by: the steady clock in the program
// (steady_pacing_clock), a clock that a test moves by hand in the pacing
// tests. `wait_until` sleeps until `when`, or until a wake_pacing after
// `wakes_seen` was read under `pacing.mutex`; it is called with no lock held.
struct Pacing;
struct PacingClock {
    using time_point = std::chrono::steady_clock::time_point;
    void* context;
    time_point (*now)(void* context);
    void (*wait_until)(void* context, Pacing& pacing, uint64_t wakes_seen, time_point when);
};

// The trajectory being shown.
struct PacingSchedule {
    bool started = false;
    std::chrono::steady_clock::time_point origin{};  // when its first sample was shown
    int64_t sample = 0;
    PacingPlan plan{};
};

// The program's pacing. `schedule` belongs to the run thread. The wake
// crosses threads: Stop and Restart (window thread) wake a waiting run
// thread through `wake`, counting up `wakes` under `mutex`, so a wake that
// comes between the stop test and the wait is not lost. SpeedControl.lock
// is never held across a wait. `fixed_rate` is set by tests, from any thread.
struct Pacing {
    static constexpr int program_plan = -1;
    std::atomic<int> fixed_rate{program_plan};  // program_plan, 0 (no waits) or samples a second
    std::mutex mutex;
    std::condition_variable wake;
    uint64_t wakes = 0;
    PacingSchedule schedule;
};

// The program's plan for a series of `case_code` whose trajectories take at
// most `step_budget` steps, drawn every `plot_interval` steps.
PacingPlan pacing_plan(int32_t case_code, float step_budget, int plot_interval);
// Seconds after the start of its trajectory at which sample `sample` (0 is
// the drawing at the start) is shown.
double sample_seconds(const PacingPlan& plan, int64_t sample);
// How long a trajectory of `steps` integration steps takes to watch at the
// starting speed: its last sample, or the shortest time when that is sooner.
double trajectory_seconds(const PacingPlan& plan, int32_t steps, int plot_interval);

// The steady clock, waiting on `pacing.wake`.
const PacingClock& steady_pacing_clock();

// Hook after each plotted sample: waits on `clock` for the sample's turn;
// returns at once when `stop_requested` is set or a wake arrives during the
// wait. The first sample after restart_pacing or pace_trajectory_end starts
// a trajectory. A sample found late by more than a tenth of a second (a
// pause, a dialog, a slow drawing) moves the schedule on by the delay, so
// the samples after it keep their rate instead of racing to catch up; one
// less late is not waited for, and the next ones come sooner until the
// schedule is met again.
void pace_after_sample(Pacing& pacing, const PacingClock& clock, const std::atomic<bool>& stop_requested,
                       const Simulation& s);
// Hook when a trajectory's steps are over: holds it until its shortest time
// has passed (shorter in proportion once the series was accelerated).
void pace_trajectory_end(Pacing& pacing, const PacingClock& clock, const std::atomic<bool>& stop_requested,
                         const Simulation& s);
// Forgets the schedule, so that time spent in a dialog is not made up later.
void restart_pacing(Pacing& pacing);
// Ends a wait at once (Stop and Restart).
void wake_pacing(Pacing& pacing);
// Tests: 0 means no waiting at all; a positive rate shows every sample of
// every series at that rate, with no later speed-up and no hold.
void set_pacing_rate(Pacing& pacing, int samples_per_second);
// Back to the program's plan.
void use_program_pacing(Pacing& pacing);

}  // namespace zx
