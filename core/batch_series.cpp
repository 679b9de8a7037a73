#include "core/batch_series.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/hooks.h"
#include "core/run_cases.h"

namespace zx {

namespace {

std::vector<TrajectoryRecord>* collected_records = nullptr;

void collect_record(const TrajectoryRecord& record) { collected_records->push_back(record); }

// Integrates the prepared trajectories handed out by `next`, each with a
// speed control of its own so that the threads share no lock.
void integrate_prepared(std::vector<Simulation>& jobs, std::vector<TrajectoryRecord>& records,
                        std::atomic<size_t>& next, float time_step) {
    SpeedControl speed;
    speed.time_step = time_step;
    speed.time_step_changed = false;
    speed.stop_requested = false;
    for (size_t i = next++; i < jobs.size(); i = next++) {
        integrate_trajectory(jobs[i], speed, false);
        finish_trajectory(jobs[i], records[i]);
    }
}

}  // namespace

std::vector<TrajectoryRecord> run_series_in_loop(Simulation& s, SpeedControl& speed) {
    std::vector<TrajectoryRecord> records;
    records.reserve(2001);
    collected_records = &records;
    void (*const previous)(const TrajectoryRecord&) = series_hooks.trajectory_finished;
    series_hooks.trajectory_finished = collect_record;
    run_trajectory_loop(s, speed, false);
    series_hooks.trajectory_finished = previous;
    collected_records = nullptr;
    return records;
}

std::vector<TrajectoryRecord> run_series_in_parallel(Simulation& s, int threads) {
    SpeedControl series_speed;
    series_speed.time_step_changed = false;
    series_speed.stop_requested = false;
    prepare_series(s, s.run.case_code);
    start_series_clock(s, series_speed);

    const int32_t count = s.run.trajectory_count;
    std::vector<Simulation> jobs(count);
    std::vector<TrajectoryRecord> records(count);
    for (int32_t i = 0; i < count; ++i) {
        start_trajectory(s);
        s.trajectory.line_restart = true;
        records[i] = begin_record(s);
        jobs[i] = s;
        jobs[i].loop.plotting = false;  // no drawing from the worker threads
        s.run.trajectory_index += 1;
    }

    std::atomic<size_t> next{0};
    const int helpers = std::max(0, std::min(threads, count) - 1);
    std::vector<std::thread> workers;
    workers.reserve(helpers);
    for (int i = 0; i < helpers; ++i)
        workers.emplace_back(integrate_prepared, std::ref(jobs), std::ref(records), std::ref(next),
                             s.loop.initial_time_step);
    integrate_prepared(jobs, records, next, s.loop.initial_time_step);
    for (std::thread& w : workers) w.join();

    // The last trajectory's final state stays, as after the loop.
    if (count > 0) s.trajectory = jobs[count - 1].trajectory;
    for (const TrajectoryRecord& r : records)
        if (r.reactive) s.run.reactive_count = static_cast<float>(s.run.reactive_count + 1.0);
    return records;
}

}  // namespace zx
