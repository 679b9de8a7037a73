#include "core/series.h"

#include "core/hooks.h"
#include "core/integrator.h"
#include "core/published.h"
#include "core/run_cases.h"
#include "core/surface.h"

namespace zx {

SeriesHooks series_hooks{};

namespace {

bool stop_was_requested(SpeedControl& speed) {
    std::lock_guard<std::mutex> hold(speed.lock);
    return speed.stop_requested;
}

// Adopts a time step changed by the speed commands; a step above 0.1 is
// capped and drawing stops for the rest of the series.
void adopt_speed_change(Simulation& s, SpeedControl& speed) {
    float changed_step;
    {
        std::lock_guard<std::mutex> hold(speed.lock);
        if (!speed.time_step_changed) return;
        changed_step = speed.time_step;
        speed.time_step_changed = false;
    }
    RunLoop& loop = s.loop;
    loop.local_time_step = changed_step;
    if (loop.local_time_step > 0.1f) {
        loop.local_time_step = 0.1f;
        loop.plotting = false;
        if (series_hooks.plotting_discontinued) series_hooks.plotting_discontinued();
    }
    loop.time_step_sixth = static_cast<float>(loop.local_time_step / 6.0);
}

void draw_sample() {
    if (series_hooks.draw_trajectory_step) series_hooks.draw_trajectory_step();
    if (series_hooks.pace_after_sample) series_hooks.pace_after_sample();
}

}  // namespace

void reset_series_defaults(Simulation& s, SpeedControl& speed) {
    s.loop.plot_interval = 5;
    {
        std::lock_guard<std::mutex> hold(speed.lock);
        speed.stop_requested = false;
    }
    surface_parameters_defaults(s.surface);
    s.collision.mass_a = 1.0;
    s.collision.mass_b = 19.0;
    s.collision.mass_c = 1.0;
    s.run.reactive_count = 0.0f;
    s.collision.time_scale = 1.0;
    s.run.commentary_wanted = false;
    s.run.trajectory_count = 12;
    s.loop.plotting = true;
}

void complete_series_setup(Simulation& s) {
    complete_transition_state(s);
    s.run.choose_again = true;
    update_reduced_masses(s);
    update_skew_factors(s);
}

void start_series_clock(Simulation& s, SpeedControl& speed) {
    RunLoop& loop = s.loop;
    loop.step_budget = compute_step_budget(s.run.case_code, s.collision.time_scale);
    const float dt = compute_time_step(s, s.collision.time_scale);
    {
        std::lock_guard<std::mutex> hold(speed.lock);
        speed.time_step = dt;
    }
    loop.local_time_step = dt;
    loop.initial_time_step = dt;
    loop.time_step_sixth = static_cast<float>(dt / 6.0);
    s.run.trajectory_index = 1;
}

void start_trajectory(Simulation& s) {
    reset_trajectory(s);
    prepare_trajectory(s, s.run.case_code, s.run.trajectory_index);
}

TrajectoryRecord begin_record(const Simulation& s) {
    TrajectoryRecord r{};
    r.trajectory = s.run.trajectory_index;
    r.energy = s.collision.energy;
    r.impact_parameter = s.collision.impact_parameter;
    r.mass_a = s.collision.mass_a;
    r.start_r_ab = s.trajectory.start_r_ab;
    r.start_r_bc = s.trajectory.start_r_bc;
    return r;
}

void integrate_trajectory(Simulation& s, SpeedControl& speed, bool publish) {
    TrajectoryState& t = s.trajectory;
    RunLoop& loop = s.loop;
    const int32_t case_code = s.run.case_code;
    const int32_t budget = static_cast<int32_t>(loop.step_budget);
    int32_t steps = 0;
    for (int32_t j = 1; j <= budget; ++j) {
        if (stop_was_requested(speed)) break;
        t.previous_time = t.time;
        t.time += loop.local_time_step;
        beeman_step(s, loop.local_time_step, loop.time_step_sixth);
        steps = j;
        if (j % loop.plot_interval == 0) {
            if (loop.plotting) draw_sample();
            if (publish) publish_values(s);
        }
        update_bond_lengths(s);
        if (trajectory_should_end(s, speed, case_code, j)) break;
        adopt_speed_change(s, speed);
    }
    loop.steps_taken = steps;
}

void finish_trajectory(Simulation& s, TrajectoryRecord& record) {
    record.steps = s.loop.steps_taken;
    record.final_r_bc = s.trajectory.r_bc;
    record.reactive = record_outcome(s);
    record.final_r_ab = s.trajectory.r_ab;
}

void run_trajectory_loop(Simulation& s, SpeedControl& speed) {
    prepare_series(s, s.run.case_code);
    start_series_clock(s, speed);
    const int32_t count = s.run.trajectory_count;
    for (int32_t i = 0; i < count; ++i) {
        if (stop_was_requested(speed)) break;
        start_trajectory(s);
        // Taken before any drawing: the plots reuse start_r_ab and start_r_bc.
        TrajectoryRecord record = begin_record(s);
        publish_values(s);
        if (s.run.trajectory_index == 1 && series_hooks.write_series_header)
            series_hooks.write_series_header(s);
        if (series_hooks.write_trajectory_label) series_hooks.write_trajectory_label(s);
        s.trajectory.line_restart = true;
        if (series_hooks.start_trajectory_display) series_hooks.start_trajectory_display();
        if (series_hooks.insert_barrier_into_messages) series_hooks.insert_barrier_into_messages();
        if (s.loop.plotting) draw_sample();
        if (series_hooks.show_student_commentary) series_hooks.show_student_commentary();
        integrate_trajectory(s, speed, true);
        finish_trajectory(s, record);
        if (series_hooks.trajectory_finished) series_hooks.trajectory_finished(record);
        s.run.trajectory_index += 1;
    }
    if (series_hooks.write_done) series_hooks.write_done();
}

}  // namespace zx
