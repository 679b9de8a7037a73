// Paths over the maps, positions against time, and the two-atom well picture.
#pragma once

namespace zx {

struct Simulation;
struct DisplayState;  // display/plot_windows.h
struct AtomSprites;   // display/sprites.h

// The plots keep the last point drawn in the trajectory record
// (start_r_ab, start_r_bc, r_ab, r_bc, line_restart), so they take it to write.
void draw_trajectory_step(Simulation& s, const DisplayState& d, const AtomSprites& sprites);
void plot_three_atom_paths(Simulation& s, const DisplayState& d);
void plot_two_atom_path(const Simulation& s, const DisplayState& d);
void plot_three_atom_positions(Simulation& s, const DisplayState& d);
void plot_association_positions(Simulation& s, const DisplayState& d);
void plot_dissociation_positions(Simulation& s, const DisplayState& d);
void draw_two_atom_well();
void fill_turning_point_square(float energy, bool inner);

}  // namespace zx
