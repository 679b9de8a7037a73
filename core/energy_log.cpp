#include "core/energy_log.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/bond_lengths.h"
#include "core/energy_bookkeeping.h"
#include "core/sequence_count.h"

namespace zx {

namespace {

EnergySample sample_of(const Simulation& s, double kinetic, double potential) {
    const TrajectoryState& t = s.trajectory;
    const AtomDistances r = atom_distances(t);
    return EnergySample{t.time, r.r_ab, r.r_bc, r.r_ac, potential, kinetic, kinetic + potential};
}

void publish_live(EnergyLog& log, const Simulation& s, const EnergySample& sample, double drift,
                  bool stopped = false) {
    EnergyLog::Live& live = log.live;
    write_under_count(live.sequence, [&] {
        store_slot(live.series, log.running_series);
        store_slot(live.trajectory, s.run.trajectory_index);
        store_slot(live.kinetic, sample.kinetic);
        store_slot(live.potential, sample.potential);
        store_slot(live.total, sample.total);
        store_slot(live.drift, drift);
        store_slot(live.stopped, stopped);
    });
}

// Takes a sample of the current state into the running trajectory (while
// there is room) and publishes it.
void take_sample(EnergyLog& log, const Simulation& s, double drift) {
    const EnergySample sample = sample_of(s, kinetic_energy(s), potential_energy(s));
    if (log.running.size() < largest_sample_count) log.running.push_back(sample);
    publish_live(log, s, sample, drift);
}

}  // namespace

void log_series_start(EnergyLog& log, const Simulation& s) {
    const size_t count = static_cast<size_t>(std::max<int32_t>(s.run.trajectory_count, 0));
    log.running.reserve(largest_sample_count);
    std::lock_guard<std::mutex> hold(log.lock);
    log.series += 1;
    log.case_code = s.run.case_code;
    log.trajectory_count = s.run.trajectory_count;
    log.rows.clear();
    log.rows.reserve(count);
    log.last.reserve(largest_sample_count);
    log.running_series = log.series;
}

void log_trajectory_start(EnergyLog& log, const Simulation& s) {
    log.running.clear();
    take_sample(log, s, 0.0);
}

void log_energy_sample(EnergyLog& log, const Simulation& s) { take_sample(log, s, s.loop.energy_drift); }

void log_trajectory_end(EnergyLog& log, const Simulation& s, const TrajectoryRecord& record) {
    // The end, unless the last step was also a sample.
    if (log.running.empty() || log.running.back().time != s.trajectory.time) {
        // The final sample must fit: it replaces the last one when the store is full.
        if (log.running.size() == largest_sample_count) log.running.pop_back();
        take_sample(log, s, s.loop.energy_drift);
    } else {
        publish_live(log, s, log.running.back(), s.loop.energy_drift);
    }
    std::lock_guard<std::mutex> hold(log.lock);
    std::swap(log.running, log.last);
    log.last_series = log.series;
    log.last_case_code = log.case_code;
    log.last_trajectory = record.trajectory;
    log.rows.push_back(record);  // reserved for the whole series
}

void log_trajectory_stopped(EnergyLog& log, const Simulation& s) {
    const EnergySample sample = sample_of(s, kinetic_energy(s), potential_energy(s));
    publish_live(log, s, sample, s.loop.energy_drift, true);
}

LiveEnergy read_live_energy(const EnergyLog& log) {
    const EnergyLog::Live& live = log.live;
    LiveEnergy v;
    read_under_count(live.sequence, [&] {
        v.series = load_slot(live.series);
        v.trajectory = load_slot(live.trajectory);
        v.kinetic = load_slot(live.kinetic);
        v.potential = load_slot(live.potential);
        v.total = load_slot(live.total);
        v.drift = load_slot(live.drift);
        v.stopped = load_slot(live.stopped);
    });
    return v;
}

LoggedSeries read_logged_series(const EnergyLog& log, size_t first) {
    LoggedSeries copy;
    std::lock_guard<std::mutex> hold(log.lock);
    copy.series = log.series;
    copy.case_code = log.case_code;
    copy.trajectory_count = log.trajectory_count;
    if (first < log.rows.size())
        copy.rows.assign(log.rows.begin() + static_cast<std::ptrdiff_t>(first), log.rows.end());
    return copy;
}

LoggedTrajectory read_last_trajectory(const EnergyLog& log) {
    LoggedTrajectory copy;
    std::lock_guard<std::mutex> hold(log.lock);
    copy.series = log.last_series;
    copy.case_code = log.last_case_code;
    copy.trajectory = log.last_trajectory;
    copy.samples = log.last;
    return copy;
}

}  // namespace zx
