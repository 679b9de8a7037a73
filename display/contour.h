// The filled contour map of the collinear surface, plain or mass-weighted.
#pragma once

namespace zx {

struct TracePoint { double r_ab, r_bc; };

void draw_surface_map(bool mass_weighted);
TracePoint trace_contour(double r_ab, double r_bc, float h_ab, float h_bc, bool mass_weighted);

}  // namespace zx
