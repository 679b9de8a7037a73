// The points at which the run loop reaches the display and the dialogs.
//
// The physics library links no window code: the driver (or the batch runner
// when it draws) installs these procedures before a series starts. Every hook
// may be null, in which case the loop simply skips it.
#pragma once

namespace zx {

struct Simulation;
struct TrajectoryRecord;  // core/series.h

struct SeriesHooks {
    // AB==>A+B redraws its windows before each trajectory.
    void (*setup_plot_windows)();
    // "Vary A's Mass" writes its caution after each increase of m_A.
    void (*write_mass_caution)();
    // Energy record and time stamps, before the first trajectory of a series.
    void (*write_series_header)(const Simulation& s);
    // "Trajectory n" label before every trajectory.
    void (*write_trajectory_label)(const Simulation& s);
    // Which trajectory of how many runs now, for the status bar.
    void (*show_progress)(const Simulation& s);
    // Trajectory colour and case line.
    void (*start_trajectory_display)();
    // Commentary placeholders and the commentary dialog.
    void (*insert_barrier_into_messages)();
    void (*show_student_commentary)();
    // Draws the current trajectory state into the plot windows.
    void (*draw_trajectory_step)();
    // Called after every plotted sample, so that the student can follow the run.
    void (*pace_after_sample)();
    // Called when the steps of a trajectory that was drawn are over.
    void (*pace_trajectory_end)();
    // The step had to be capped: "Plotting has been discontinued so we go faster!".
    void (*plotting_discontinued)();
    // "Done" at the end of the series.
    void (*write_done)();
    // After each trajectory's outcome is counted: what it started from and
    // how it ended (the batch runner writes its rows from this).
    void (*trajectory_finished)(const TrajectoryRecord& record);
};

extern SeriesHooks series_hooks;

}  // namespace zx
