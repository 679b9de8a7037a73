// The points at which the run loop reaches the display and the dialogs.
//
// The physics library links no window code: the driver (or the batch runner
// when it draws) fills a SeriesHooks and points `Simulation.hooks` at it
// before a series starts. Every hook gets the record's `context` (whatever
// the installer keeps its own records in) and the Simulation being run, so
// a hook never reads a program-wide record. Every hook may be null, in which
// case the loop simply skips it; a Simulation without hooks runs none.
#pragma once

#include "core/records.h"

namespace zx {

struct TrajectoryRecord;  // core/series.h

struct SeriesHooks {
    void* context;   // handed to every hook
    // AB==>A+B redraws its windows before each trajectory.
    void (*setup_plot_windows)(void* context, Simulation& s);
    // "Vary A's Mass" writes its caution after each increase of m_A.
    void (*write_mass_caution)(void* context, Simulation& s);
    // Energy record and time stamps, before the first trajectory of a series.
    void (*write_series_header)(void* context, Simulation& s);
    // "Trajectory n" label before every trajectory.
    void (*write_trajectory_label)(void* context, Simulation& s);
    // Which trajectory of how many runs now, for the status bar.
    void (*show_progress)(void* context, Simulation& s);
    // Trajectory colour and case line.
    void (*start_trajectory_display)(void* context, Simulation& s);
    // Commentary placeholders and the commentary dialog.
    void (*insert_barrier_into_messages)(void* context, Simulation& s);
    void (*show_student_commentary)(void* context, Simulation& s);
    // Draws the current trajectory state into the plot windows.
    void (*draw_trajectory_step)(void* context, Simulation& s);
    // Called after every plotted sample, so that the student can follow the run.
    void (*pace_after_sample)(void* context, Simulation& s);
    // Called when the steps of a trajectory that was drawn are over.
    void (*pace_trajectory_end)(void* context, Simulation& s);
    // The step was held at the largest faithful one, or the series goes on at
    // full speed: "Plotting has been discontinued so we go faster!".
    void (*plotting_discontinued)(void* context, Simulation& s);
    // "Done" at the end of the series.
    void (*write_done)(void* context, Simulation& s);
    // After each trajectory's outcome is counted: what it started from and
    // how it ended.
    void (*trajectory_finished)(void* context, const TrajectoryRecord& record);
    // Instead, for a trajectory that a stop ended before its own end: it has
    // no outcome and is not counted.
    void (*trajectory_stopped)(void* context, Simulation& s);
};

using SimulationHook = void (*)(void* context, Simulation& s);

// Runs one hook of `s.hooks` on `s`, if there is one.
inline void call_hook(Simulation& s, SimulationHook SeriesHooks::*hook) {
    if (s.hooks != nullptr && s.hooks->*hook != nullptr) (s.hooks->*hook)(s.hooks->context, s);
}

}  // namespace zx
