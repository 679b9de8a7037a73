// What a scan's numbers cannot show by themselves: an opacity function that
// stops while trajectories still react at its largest impact parameter, so
// that its cross section leaves out the reactions beyond it.
#pragma once

#include <string>
#include <vector>

#include "core/scan.h"

namespace zx {

// P at the largest b counts as near 0 while the lower end of its 95 %
// Wilson interval is at most this.
constexpr double open_tail_probability = 0.005;

// One line (without its end) per transition state and energy whose
// probability at the grid's largest impact parameter is not near 0; none
// when the grid has a single impact parameter.
std::vector<std::string> open_tail_warnings(const ScanPlan& plan, const ScanCounts& counts);

}  // namespace zx
