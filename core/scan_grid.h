// The numbers of a scan: lists of grid values as typed on the command line,
// the 95 % Wilson interval of a reaction probability, and the cross section
// from an opacity function.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zx {

// At most this many values in one list, and grid points in one scan.
constexpr int64_t max_scan_points = 1000000;

// A list of values: one number, numbers separated by commas, or
// FROM:TO:STEP (FROM, FROM + STEP, ... up to and including TO), or commas
// between any of these. A range is counted in decimal arithmetic on the
// digits as typed, so 0.1:0.3:0.1 has exactly three points, and its third
// point is the same number as a typed 0.3. On failure returns false with a
// message (without the option's name) in `error`.
bool parse_scan_list(const std::string& text, std::vector<double>& values, std::string& error);

// One number as the list reads it: the typed-number reader of the case
// chooser (parse_free_format_real), with -0 read as 0.
bool parse_list_number(const std::string& text, double& value);

// The 95 % Wilson score interval of `reactive` successes in `trials`.
struct ProbabilityInterval {
    double probability, low, high;
};
ProbabilityInterval wilson_interval(int64_t reactive, int64_t trials);

// sigma = 2 pi * integral of P(b) b db over the grid of b (Angstrom), by the
// trapezoid rule between neighbouring b after sorting them; square Angstrom.
double trapezoid_cross_section(const std::vector<double>& impact_parameters, const std::vector<double>& probabilities);

}  // namespace zx
