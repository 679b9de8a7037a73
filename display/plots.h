// Paths over the maps, positions against time, and the two-atom well picture.
#pragma once

namespace zx {

void draw_trajectory_step();
void plot_three_atom_paths();
void plot_two_atom_path();
void plot_three_atom_positions();
void plot_association_positions();
void plot_dissociation_positions();
void draw_two_atom_well();
void fill_turning_point_square(float energy, bool inner);

}  // namespace zx
