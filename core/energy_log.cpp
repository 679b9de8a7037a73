#include "core/energy_log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>

#include "core/energy_bookkeeping.h"

namespace zx {

namespace {

// The live values, as published.cpp publishes the Run Parameters values:
// a sequence lock over atomics, so the run thread never waits for a reader.
struct LiveSlots {
    std::atomic<uint32_t> sequence{0};
    std::atomic<uint32_t> series{0};
    std::atomic<int32_t> trajectory{0};
    std::atomic<double> kinetic{0.0};
    std::atomic<double> potential{0.0};
    std::atomic<double> total{0.0};
    std::atomic<double> drift{0.0};
};

// The rows and the last trajectory's samples, under `lock`, which the run
// thread takes once per trajectory (to hand a finished one over) and a
// reader for its copy. The samples of the running trajectory belong to
// the run thread alone; at the end they change places with the last ones,
// so that nothing is allocated after the first series.
struct SeriesLog {
    std::mutex lock;
    uint32_t series = 0;
    int32_t case_code = 0;
    int32_t trajectory_count = 0;
    std::vector<TrajectoryRecord> rows;
    uint32_t last_series = 0;
    int32_t last_case_code = 0;
    int32_t last_trajectory = 0;
    std::vector<EnergySample> last;
    std::vector<EnergySample> running;   // run thread only
    uint32_t running_series = 0;         // run thread only
};

LiveSlots live;
SeriesLog series_log;

template <typename T>
void put(std::atomic<T>& slot, T value) { slot.store(value, std::memory_order_release); }

template <typename T>
T get(const std::atomic<T>& slot) { return slot.load(std::memory_order_acquire); }

EnergySample sample_of(const Simulation& s, double kinetic, double potential) {
    const TrajectoryState& t = s.trajectory;
    const double x1 = t.position[0][0], y1 = t.position[0][1];
    const double x2 = t.position[1][0], y2 = t.position[1][1];
    const double xs = x1 + x2, ys = y1 + y2;
    return EnergySample{t.time, std::sqrt(x1 * x1 + y1 * y1), std::sqrt(x2 * x2 + y2 * y2), std::sqrt(xs * xs + ys * ys),
                        potential, kinetic, kinetic + potential};
}

void publish_live(const Simulation& s, const EnergySample& sample, double drift) {
    const uint32_t sequence = live.sequence.load(std::memory_order_relaxed);
    live.sequence.store(sequence + 1, std::memory_order_relaxed);  // odd: writing
    put(live.series, series_log.running_series);
    put(live.trajectory, s.run.trajectory_index);
    put(live.kinetic, sample.kinetic);
    put(live.potential, sample.potential);
    put(live.total, sample.total);
    put(live.drift, drift);
    live.sequence.store(sequence + 2, std::memory_order_release);
}

// Takes a sample of the current state into the running trajectory (while
// there is room) and publishes it.
void take_sample(const Simulation& s, double drift) {
    const EnergySample sample = sample_of(s, kinetic_energy(s), potential_energy(s));
    if (series_log.running.size() < largest_sample_count) series_log.running.push_back(sample);
    publish_live(s, sample, drift);
}

}  // namespace

void log_series_start(const Simulation& s) {
    const size_t count = static_cast<size_t>(std::max<int32_t>(s.run.trajectory_count, 0));
    series_log.running.reserve(largest_sample_count);
    std::lock_guard<std::mutex> hold(series_log.lock);
    series_log.series += 1;
    series_log.case_code = s.run.case_code;
    series_log.trajectory_count = s.run.trajectory_count;
    series_log.rows.clear();
    series_log.rows.reserve(count);
    series_log.last.reserve(largest_sample_count);
    series_log.running_series = series_log.series;
}

void log_trajectory_start(const Simulation& s) {
    series_log.running.clear();
    take_sample(s, 0.0);
}

void log_energy_sample(const Simulation& s) { take_sample(s, s.loop.energy_drift); }

void log_trajectory_end(const Simulation& s, const TrajectoryRecord& record) {
    // The end, unless the last step was also a sample.
    if (series_log.running.empty() || series_log.running.back().time != s.trajectory.time) {
        // The final sample must fit: it replaces the last one when the store is full.
        if (series_log.running.size() == largest_sample_count) series_log.running.pop_back();
        take_sample(s, s.loop.energy_drift);
    } else {
        publish_live(s, series_log.running.back(), s.loop.energy_drift);
    }
    std::lock_guard<std::mutex> hold(series_log.lock);
    std::swap(series_log.running, series_log.last);
    series_log.last_series = series_log.series;
    series_log.last_case_code = series_log.case_code;
    series_log.last_trajectory = record.trajectory;
    series_log.rows.push_back(record);  // reserved for the whole series
}

LiveEnergy read_live_energy() {
    LiveEnergy v;
    for (;;) {
        const uint32_t before = live.sequence.load(std::memory_order_acquire);
        if (before & 1u) continue;
        v.series = get(live.series);
        v.trajectory = get(live.trajectory);
        v.kinetic = get(live.kinetic);
        v.potential = get(live.potential);
        v.total = get(live.total);
        v.drift = get(live.drift);
        if (live.sequence.load(std::memory_order_relaxed) == before) return v;
    }
}

LoggedSeries read_logged_series(size_t first) {
    LoggedSeries copy;
    std::lock_guard<std::mutex> hold(series_log.lock);
    copy.series = series_log.series;
    copy.case_code = series_log.case_code;
    copy.trajectory_count = series_log.trajectory_count;
    if (first < series_log.rows.size())
        copy.rows.assign(series_log.rows.begin() + static_cast<std::ptrdiff_t>(first), series_log.rows.end());
    return copy;
}

LoggedTrajectory read_last_trajectory() {
    LoggedTrajectory copy;
    std::lock_guard<std::mutex> hold(series_log.lock);
    copy.series = series_log.last_series;
    copy.case_code = series_log.last_case_code;
    copy.trajectory = series_log.last_trajectory;
    copy.samples = series_log.last;
    return copy;
}

}  // namespace zx
