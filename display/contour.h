// The filled contour map of the collinear surface, plain or mass-weighted.
#pragma once

namespace zx {

struct Simulation;
struct SurfaceParameters;

struct TracePoint { double r_ab, r_bc; };
struct MapPixel {
    int x, y;
    bool operator==(const MapPixel&) const = default;
};

// Also leaves the map's saddle-point energy in s.surface.minimum_barrier.
void draw_surface_map(Simulation& s, bool mass_weighted);
TracePoint trace_contour(const Simulation& s, double r_ab, double r_bc, float h_ab, float h_bc, bool mass_weighted);

// Where a configuration lies on the map: 33 pixels a reduced unit, r_ab = 0
// on pixel row 350; skewed axes in mass-weighted mode.
MapPixel map_pixel(const SurfaceParameters& surface, double r_ab, double r_bc, bool mass_weighted);
// Turning points of the B-C bond at `energy` with A far away, where every
// contour of the map starts.
double outer_turning_point(const SurfaceParameters& surface, double energy);
double inner_turning_point(const SurfaceParameters& surface, double energy);

}  // namespace zx
