// The reaction chooser and the case chooser.
//
// Both run on the run thread before a series starts, so their callbacks
// write the shared records directly and take no lock.
#include "ui/choosers.h"

#include <cmath>
#include <string>

#include "core/number_text.h"
#include "core/records.h"
#include "core/run_cases.h"
#include "core/surface.h"
#include "platform/services.h"
#include "platform/window.h"
#include "resources/dialog_ids.h"
#include "ui/help.h"
#include "ui/program.h"
#include "ui/status.h"
#include "ui/threads.h"

namespace zx {

namespace {

namespace reaction = ids::reaction_chooser;
namespace cases = ids::case_chooser;
using cases::fixed_energy_field;
using cases::impact_field;
using cases::lower_energy_field;
using cases::transition_state_bar;
constexpr size_t field_buffer = 20;  // an edit field is read into 20 characters

struct CaseButton {
    int control_id;
    RunCase run_case;
};

// In the order of the case table; the selected one gives the code.
constexpr CaseButton case_buttons[] = {
    {cases::random_trajectories, RunCase::random_trajectories},
    {cases::energy_optimized, RunCase::vary_energy_optimized},
    {cases::collision_timing, RunCase::vary_timing},
    {cases::translation_and_vibration, RunCase::vary_energy_split},
    {cases::mass_of_a, RunCase::vary_mass_a},
    {cases::fixed_energy, RunCase::fixed_energy},
    {cases::energy_not_optimized, RunCase::vary_energy},
    {cases::impact_parameter, RunCase::vary_impact_parameter},
    {cases::approach_angle, RunCase::vary_approach_angle},
    {cases::reaction_probability, RunCase::reaction_probability},
};

std::string field_text(Dialog& dialog, int control_id) {
    std::string text = get_text(dialog, control_id);
    if (text.size() > field_buffer) text.resize(field_buffer);
    return text;
}

void set_field_texts(Dialog& dialog, const char* energy, const char* impact) {
    set_text(dialog, lower_energy_field, energy);
    set_text(dialog, fixed_energy_field, energy);
    if (impact != nullptr) set_text(dialog, impact_field, impact);
}

void enable_fields(Dialog& dialog, bool fixed_energy, bool lower_row) {
    set_enabled(dialog, fixed_energy_field, fixed_energy);
    set_enabled(dialog, lower_energy_field, lower_row);
    set_enabled(dialog, impact_field, lower_row);
}

// The energy typed for the current case, taken only when the case's
// initial conditions are defined for it.
void take_typed_energy(const std::string& text) {
    double value = 0.0;
    if (parse_free_format_real(text, value) && typed_energy_accepted(program.sim.surface, program.sim.run.case_code, value)) {
        program.sim.collision.energy = value;
    }
}

void take_typed_impact(const std::string& text) {
    double value = 0.0;
    if (parse_free_format_real(text, value) && typed_impact_accepted(value)) {
        program.sim.collision.impact_parameter = value;
    }
}

std::string energy_range_text() {
    if (is_case(program.sim.run.case_code, RunCase::fixed_energy)) {
        // The turning point for 99 % of E exists only below D/0.99.
        const double limit = program.sim.surface.bc_well_depth / static_cast<double>(0.99f);
        return "a number from 0 up to, but not including, " + fixed_text(limit, 3) + " kcal/mole";
    }
    return "a number from 0 to " + shortest_text(largest_probability_energy(program.sim.surface)) + " kcal/mole";
}

std::string impact_range_text() {
    return "a number from " + shortest_text(-largest_typed_impact) + " to " + shortest_text(largest_typed_impact) +
           " (in Angstrom)";
}

void refuse_field(const char* field_name, const std::string& range) {
    const std::string text = std::string("The value in the field ") + field_name +
                             " cannot be used for this case.\nPlease type " + range + ".";
    show_message_box("Case Chooser", text.c_str());
}

// Checks the typed fields that are open for the chosen case; a field that
// holds no acceptable value keeps the chooser open.
bool typed_fields_acceptable(Dialog& dialog) {
    double value = 0.0;
    const int32_t code = program.sim.run.case_code;
    if (is_case(code, RunCase::fixed_energy)) {
        if (!parse_free_format_real(field_text(dialog, fixed_energy_field), value) ||
            !typed_energy_accepted(program.sim.surface, code, value)) {
            refuse_field("E=", energy_range_text());
            return false;
        }
        program.sim.collision.energy = value;
    }
    if (is_case(code, RunCase::reaction_probability)) {
        if (!parse_free_format_real(field_text(dialog, lower_energy_field), value) ||
            !typed_energy_accepted(program.sim.surface, code, value)) {
            refuse_field("E=", energy_range_text());
            return false;
        }
        program.sim.collision.energy = value;
        if (!parse_free_format_real(field_text(dialog, impact_field), value) ||
            !typed_impact_accepted(value)) {
            refuse_field("b=", impact_range_text());
            return false;
        }
        program.sim.collision.impact_parameter = value;
    }
    return true;
}

// OK closes through a callback of its own, so that it comes after the
// callbacks of everything the student did before pressing it.
void close_as_ok(Dialog& dialog, int, ControlEvent) { close_dialog(dialog, ids::ok); }

void case_chooser_ok(Dialog& dialog, int, ControlEvent) {
    if (typed_fields_acceptable(dialog)) close_dialog(dialog, ids::ok);
}

void choose_reaction() {
    Dialog dialog;
    init_dialog(dialog, reaction::dialog);
    reaction_choice_changed(dialog, reaction::exchange, ControlEvent::clicked);
    bind_callback(dialog, ids::cancel, stop_program_callback);
    bind_callback(dialog, reaction::more_info, show_reaction_or_case_help);
    bind_callback(dialog, reaction::exchange, reaction_choice_changed);
    bind_callback(dialog, reaction::association, reaction_choice_changed);
    bind_callback(dialog, reaction::dissociation, reaction_choice_changed);
    bind_callback(dialog, ids::ok, close_as_ok);
    show_waiting_status("Waiting for a reaction to be chosen");
    run_dialog(dialog);
    release_dialog(dialog);
}

void choose_case() {
    Dialog dialog;
    init_dialog(dialog, cases::dialog);
    set_scroll_range(dialog, transition_state_bar, 100);
    set_scroll_position(dialog, transition_state_bar, 50);
    set_scroll_line_step(dialog, transition_state_bar, 25);
    set_scroll_page_step(dialog, transition_state_bar, 25);
    bind_callback(dialog, ids::cancel, stop_program_callback);
    enable_fields(dialog, false, false);
    set_text(dialog, fixed_energy_field, "16.");
    set_text(dialog, lower_energy_field, "16.");
    set_text(dialog, impact_field, "0.0");
    for (const CaseButton& button : case_buttons) bind_callback(dialog, button.control_id, case_choice_changed);
    bind_callback(dialog, transition_state_bar, transition_state_position_changed);
    bind_callback(dialog, fixed_energy_field, fixed_energy_text_changed);
    bind_callback(dialog, lower_energy_field, energy_and_impact_text_changed);
    bind_callback(dialog, impact_field, energy_and_impact_text_changed);
    bind_callback(dialog, cases::more_info, show_reaction_or_case_help);
    bind_callback(dialog, ids::ok, case_chooser_ok);
    case_choice_changed(dialog, cases::random_trajectories, ControlEvent::clicked);
    show_waiting_status("Waiting for a case to be chosen");
    run_dialog(dialog);
    release_dialog(dialog);
}

}  // namespace

void choose_reaction_and_case() {
    require_run_thread("choose_reaction_and_case");
    choose_reaction();
    if (is_three_atom_case(program.sim.run.case_code)) choose_case();
}

void reaction_choice_changed(Dialog& dialog, int, ControlEvent) {
    // A+BC==>AB+C opens the case chooser on the timing case.
    if (is_selected(dialog, reaction::exchange)) program.sim.run.case_code = code_of(RunCase::vary_timing);
    if (is_selected(dialog, reaction::association)) program.sim.run.case_code = code_of(RunCase::association);
    if (is_selected(dialog, reaction::dissociation)) program.sim.run.case_code = code_of(RunCase::dissociation);
}

void case_choice_changed(Dialog& dialog, int, ControlEvent) {
    for (const CaseButton& button : case_buttons) {
        if (is_selected(dialog, button.control_id)) program.sim.run.case_code = code_of(button.run_case);
    }
    switch (run_case_of(program.sim.run.case_code)) {
        case RunCase::fixed_energy:
            program.sim.collision.impact_parameter = chooser_default_impact_parameter;
            enable_fields(dialog, true, false);
            break;
        case RunCase::vary_impact_parameter:
        case RunCase::vary_approach_angle:
            program.sim.collision.energy = chooser_default_energy(program.sim.run.case_code);
            set_field_texts(dialog, "20.", nullptr);
            enable_fields(dialog, false, false);
            break;
        case RunCase::reaction_probability:
            program.sim.collision.energy = chooser_default_energy(program.sim.run.case_code);
            set_field_texts(dialog, "20.", nullptr);
            enable_fields(dialog, false, true);
            break;
        default:
            program.sim.collision.energy = chooser_default_energy(program.sim.run.case_code);
            program.sim.collision.impact_parameter = chooser_default_impact_parameter;
            set_field_texts(dialog, "16.", "0.0");
            enable_fields(dialog, false, false);
            break;
    }
}

void transition_state_position_changed(Dialog& dialog, int, ControlEvent) {
    const int position = get_scroll_position(dialog, transition_state_bar);
    const int snapped = snap_transition_state_position(position);
    set_scroll_position(dialog, transition_state_bar, snapped);
    set_transition_state_position(program.sim, snapped);
}

void fixed_energy_text_changed(Dialog& dialog, int, ControlEvent) {
    const std::string text = field_text(dialog, fixed_energy_field);
    take_typed_energy(text);
    set_text(dialog, lower_energy_field, text);
}

void energy_and_impact_text_changed(Dialog& dialog, int, ControlEvent) {
    const std::string energy = field_text(dialog, lower_energy_field);
    take_typed_energy(energy);
    set_text(dialog, fixed_energy_field, energy);
    take_typed_impact(field_text(dialog, impact_field));
}

void show_reaction_or_case_help(Dialog&, int control_id, ControlEvent) {
    if (control_id == reaction::more_info) open_help_page("reactons.htm");
    if (control_id == cases::more_info) open_help_page("cases.htm");
}

}  // namespace zx
