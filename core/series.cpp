#include "core/series.h"

#include <cmath>

#include "core/energy_bookkeeping.h"
#include "core/energy_log.h"
#include "core/integrator.h"
#include "core/lean_step.h"
#include "core/masses.h"
#include "core/published.h"
#include "core/run_cases.h"
#include "core/series_hooks.h"
#include "core/surface.h"

namespace zx {

namespace {

bool stop_was_requested(const SpeedControl& speed) {
    return speed.stop_requested.load(std::memory_order_acquire);
}

// Adopts a time step changed by the speed commands; a step above 0.1 is
// capped and drawing stops for the rest of the series. Reading the step and
// clearing the flag happen under the lock, so that a change made meanwhile
// is never lost: it sets the flag again after this.
void adopt_speed_change(Simulation& s, SpeedControl& speed) {
    if (!speed.time_step_changed.load(std::memory_order_acquire)) return;
    float changed_step;
    {
        std::lock_guard<std::mutex> hold(speed.lock);
        changed_step = speed.time_step.load(std::memory_order_relaxed);
        speed.time_step_changed.store(false, std::memory_order_relaxed);
    }
    RunLoop& loop = s.loop;
    loop.local_time_step = changed_step;
    if (loop.local_time_step > 0.1f) {
        loop.local_time_step = 0.1f;
        loop.plotting = false;
        call_hook(s, &SeriesHooks::plotting_discontinued);
    }
    loop.time_step_sixth = static_cast<float>(loop.local_time_step / 6.0);
}

void draw_sample(Simulation& s) {
    call_hook(s, &SeriesHooks::draw_trajectory_step);
    call_hook(s, &SeriesHooks::pace_after_sample);
}

// The end tests of trajectory_should_end with the case's rule chosen once.
enum class EndRule { distances_only, close_approach_13, dissociation_budget };

EndRule end_rule_of(int32_t case_code) {
    if (is_case(case_code, RunCase::dissociation)) return EndRule::dissociation_budget;
    if (ends_on_distances_only(case_code)) return EndRule::distances_only;
    return EndRule::close_approach_13;
}

template <EndRule rule>
bool should_end(const Simulation& s, const SpeedControl& speed, int32_t j) {
    const TrajectoryState& t = s.trajectory;
    if (t.r_ab > 20.0) return true;
    if (t.r_bc > 20.0) return true;
    if constexpr (rule == EndRule::close_approach_13) return t.r_ab > 13.0;
    if constexpr (rule == EndRule::dissociation_budget) {
        const float shared_step = speed.time_step.load(std::memory_order_acquire);
        const double k = std::trunc(static_cast<double>(j) * shared_step / s.loop.initial_time_step);
        return k > s.loop.step_budget;
    }
    return false;
}

// Where the kinds of step differ: the step itself and the bond lengths,
// which the general procedures leave to update_bond_lengths and the lean
// kernels have already set.
struct GeneralStep {
    void step(Simulation& s, float dt, float dt_sixth) const { beeman_step(s, dt, dt_sixth); }
    void bond_lengths(Simulation& s) const { update_bond_lengths(s); }
};

template <void (*kernel)(TrajectoryState&, const lean::StepConstants&, float, float)>
struct LeanStep {
    lean::StepConstants constants;
    void step(Simulation& s, float dt, float dt_sixth) const { kernel(s.trajectory, constants, dt, dt_sixth); }
    void bond_lengths(Simulation&) const {}
};

// What the step loop keeps of the energy (EnergyTracking): nothing, the
// drift after every step, or the drift and a sample for the windows with
// every drawing. Only reads the state, so the steps are the same with each.
struct NoEnergyWatch {
    void after_step(Simulation&) const {}
    void at_sample(const Simulation&) const {}
};

struct DriftWatch {
    void after_step(Simulation& s) const { track_energy_drift(s); }
    void at_sample(const Simulation&) const {}
};

struct LoggedWatch {
    void after_step(Simulation& s) const { track_energy_drift(s); }
    void at_sample(const Simulation& s) const { log_energy_sample(s); }
};

// The step loop: the stop test, time, one step, a drawing every
// plot_interval steps, the end tests, the speed test.
template <EndRule rule, class Step, class Watch>
int32_t run_steps(Simulation& s, SpeedControl& speed, PublishedSlots* published, const Step& kind, const Watch& watch) {
    TrajectoryState& t = s.trajectory;
    RunLoop& loop = s.loop;
    const int32_t budget = static_cast<int32_t>(loop.step_budget);
    const int32_t interval = loop.plot_interval;
    int32_t until_sample = interval;
    int32_t steps = 0;
    for (int32_t j = 1; j <= budget; ++j) {
        if (stop_was_requested(speed)) break;
        t.previous_time = t.time;
        t.time += loop.local_time_step;
        kind.step(s, loop.local_time_step, loop.time_step_sixth);
        watch.after_step(s);
        steps = j;
        if (--until_sample == 0) {  // j is a multiple of plot_interval
            until_sample = interval;
            if (loop.plotting) draw_sample(s);
            if (published) publish_values(*published, s);
            watch.at_sample(s);
        }
        kind.bond_lengths(s);
        if (should_end<rule>(s, speed, j)) break;
        adopt_speed_change(s, speed);
    }
    return steps;
}

template <EndRule rule, class Step>
int32_t run_steps_watched(Simulation& s, SpeedControl& speed, PublishedSlots* published, const Step& kind) {
    switch (s.loop.energy_tracking) {
    case EnergyTracking::off: return run_steps<rule>(s, speed, published, kind, NoEnergyWatch{});
    case EnergyTracking::drift: return run_steps<rule>(s, speed, published, kind, DriftWatch{});
    case EnergyTracking::logged: break;
    }
    return run_steps<rule>(s, speed, published, kind, LoggedWatch{});
}

template <class Step>
int32_t run_steps_for_case(Simulation& s, SpeedControl& speed, PublishedSlots* published, const Step& kind) {
    switch (end_rule_of(s.run.case_code)) {
    case EndRule::distances_only: return run_steps_watched<EndRule::distances_only>(s, speed, published, kind);
    case EndRule::close_approach_13: return run_steps_watched<EndRule::close_approach_13>(s, speed, published, kind);
    case EndRule::dissociation_budget: break;
    }
    return run_steps_watched<EndRule::dissociation_budget>(s, speed, published, kind);
}

bool tracks_energy(const Simulation& s) { return s.loop.energy_tracking != EnergyTracking::off; }

}  // namespace

void reset_series_defaults(Simulation& s, SpeedControl& speed) {
    s.loop.plot_interval = 5;
    {
        std::lock_guard<std::mutex> hold(speed.lock);
        speed.stop_requested.store(false, std::memory_order_release);
    }
    surface_parameters_defaults(s.surface);
    set_default_masses(s.collision);
    s.run.reactive_count = 0.0f;
    s.collision.time_scale = 1.0;
    s.run.commentary_wanted = false;
    s.run.trajectory_count = default_trajectory_count;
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
        speed.time_step.store(dt, std::memory_order_release);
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
    if (tracks_energy(s)) r.energies.before = fragment_energies(s, starting_fragments(s.run.case_code));
    return r;
}

void integrate_trajectory(Simulation& s, SpeedControl& speed, PublishedSlots* published) {
    if (tracks_energy(s)) start_energy_drift(s);
    if (!lean::lean_step_applies(s)) {
        s.loop.steps_taken = run_steps_for_case(s, speed, published, GeneralStep{});
        return;
    }
    const lean::StepConstants constants = lean::step_constants(s);
    switch (lean::motion_of(s.run.case_code)) {
    case lean::Motion::collinear:
        s.loop.steps_taken = run_steps_for_case(s, speed, published, LeanStep<lean::collinear_step>{constants});
        break;
    case lean::Motion::planar:
#if defined(__SSE2__)
        s.loop.steps_taken = run_steps_for_case(s, speed, published, LeanStep<lean::planar_step_sse>{constants});
#else
        s.loop.steps_taken = run_steps_for_case(s, speed, published, LeanStep<lean::planar_step>{constants});
#endif
        break;
    case lean::Motion::two_atoms:
        s.loop.steps_taken = run_steps_for_case(s, speed, published, LeanStep<lean::two_atom_step>{constants});
        break;
    }
}

void finish_trajectory(Simulation& s, TrajectoryRecord& record) {
    record.steps = s.loop.steps_taken;
    record.final_r_bc = s.trajectory.r_bc;
    record.reactive = record_outcome(s);
    record.final_r_ab = s.trajectory.r_ab;
    if (tracks_energy(s)) {
        record.energies.after = fragment_energies(s, final_fragments(s.run.case_code, record.reactive));
        record.energies.drift = s.loop.energy_drift;
    }
}

void run_trajectory_loop(Simulation& s, SpeedControl& speed, PublishedSlots* published,
                         std::vector<TrajectoryRecord>* records) {
    prepare_series(s, s.run.case_code);
    start_series_clock(s, speed);
    const bool logged = s.loop.energy_tracking == EnergyTracking::logged;
    if (logged) log_series_start(s);
    const int32_t count = s.run.trajectory_count;
    for (int32_t i = 0; i < count; ++i) {
        if (stop_was_requested(speed)) break;
        start_trajectory(s);
        // Taken before any drawing: the plots reuse start_r_ab and start_r_bc.
        TrajectoryRecord record = begin_record(s);
        if (logged) log_trajectory_start(s);
        if (published) publish_values(*published, s);
        if (s.run.trajectory_index == 1) call_hook(s, &SeriesHooks::write_series_header);
        call_hook(s, &SeriesHooks::write_trajectory_label);
        call_hook(s, &SeriesHooks::show_progress);
        s.trajectory.line_restart = true;
        call_hook(s, &SeriesHooks::start_trajectory_display);
        call_hook(s, &SeriesHooks::insert_barrier_into_messages);
        if (s.loop.plotting) draw_sample(s);
        call_hook(s, &SeriesHooks::show_student_commentary);
        integrate_trajectory(s, speed, published);
        if (s.loop.plotting) call_hook(s, &SeriesHooks::pace_trajectory_end);
        finish_trajectory(s, record);
        if (logged) log_trajectory_end(s, record);
        if (records)
            records->push_back(record);
        else if (s.hooks && s.hooks->trajectory_finished)
            s.hooks->trajectory_finished(s.hooks->context, record);
        s.run.trajectory_index += 1;
    }
    call_hook(s, &SeriesHooks::write_done);
}

}  // namespace zx
