// The energies of the running series for the windows on the other thread:
// the live kinetic and potential energy and drift of the running
// trajectory, the rows of the finished trajectories, and the samples of the
// last finished trajectory. The run loop writes them into the EnergyLog it
// is given (the program's driver gives it `program.energies`); any thread
// may read them at any time, and a read never makes the run wait longer
// than a copy of the rows.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/case_table.h"
#include "core/series.h"

namespace zx {

// One sample of a trajectory: at its start, after every plot_interval-th
// step, and at its end.
struct EnergySample {
    double time;                       // reduced time unit
    double r_ab, r_bc, r_ac;           // reduced length unit (0.5 Angstrom)
    double potential, kinetic, total;  // kcal/mole
};

// The running trajectory, as of its last sample.
struct LiveEnergy {
    uint32_t series;      // 0 before the first logged series
    int32_t trajectory;   // 1-based index in the series
    double kinetic, potential, total;
    double drift;         // largest |total - total at the start| so far
    bool stopped;         // a stop ended it before its own end: no outcome, not counted
};

// The finished trajectories of the running (or last) series.
struct LoggedSeries {
    uint32_t series;      // counts the logged series from 1; 0 before the first
    int32_t case_code;
    int32_t trajectory_count;          // trajectories the series will have
    std::vector<TrajectoryRecord> rows;  // rows[k] is the (first + k + 1)-th trajectory
};

// The last finished trajectory.
struct LoggedTrajectory {
    uint32_t series;      // 0: no trajectory has finished yet
    int32_t case_code;
    int32_t trajectory;   // 1-based index in its series
    std::vector<EnergySample> samples;  // in time order
};

// Largest number of samples kept of one trajectory: the longest one
// (AB==>A+B, 150000 steps drawn every 5th) with its start and end.
constexpr size_t largest_sample_count = largest_drawn_sample_count();

// The live values are a sequence lock over atomics, as the Run Parameters
// values are published (core/published.h), so the run thread never waits
// for a reader. The rows and the last trajectory's samples are under
// `lock`, which the run thread takes once per trajectory (to hand a
// finished one over) and a reader for its copy. The samples of the running
// trajectory belong to the run thread alone; at the end they change places
// with the last ones, so that nothing is allocated after the first series.
struct EnergyLog {
    struct Live {
        std::atomic<uint32_t> sequence{0};
        std::atomic<uint32_t> series{0};
        std::atomic<int32_t> trajectory{0};
        std::atomic<double> kinetic{0.0};
        std::atomic<double> potential{0.0};
        std::atomic<double> total{0.0};
        std::atomic<double> drift{0.0};
        std::atomic<bool> stopped{false};
    } live;
    mutable std::mutex lock;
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

// Run thread, from the run loop.
void log_series_start(EnergyLog& log, const Simulation& s);
void log_trajectory_start(EnergyLog& log, const Simulation& s);
void log_energy_sample(EnergyLog& log, const Simulation& s);   // also the live values
void log_trajectory_end(EnergyLog& log, const Simulation& s, const TrajectoryRecord& record);
// Instead of the end, for a trajectory that a stop ended before its own end:
// the live values show where it stopped, marked so; it is not handed over
// as the last trajectory, nor as a row.
void log_trajectory_stopped(EnergyLog& log, const Simulation& s);

// Any thread.
LiveEnergy read_live_energy(const EnergyLog& log);
// The rows from the `first` (0-based) on, so that a window that has the
// first rows of this series asks only for the new ones.
LoggedSeries read_logged_series(const EnergyLog& log, size_t first = 0);
LoggedTrajectory read_last_trajectory(const EnergyLog& log);

}  // namespace zx
