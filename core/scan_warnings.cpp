#include "core/scan_warnings.h"

#include <algorithm>

#include "core/number_text.h"
#include "core/scan_grid.h"

namespace zx {

std::vector<std::string> open_tail_warnings(const ScanPlan& plan, const ScanCounts& counts) {
    std::vector<std::string> lines;
    const std::vector<double>& b = plan.impact_parameters;
    if (b.size() < 2) return lines;
    const int64_t widest = std::max_element(b.begin(), b.end()) - b.begin();
    const int64_t impacts = static_cast<int64_t>(b.size());
    for (int64_t p = widest; p < scan_point_count(plan); p += impacts) {
        const ProbabilityInterval interval = wilson_interval(counts.reactive[p], counts.trajectories[p]);
        if (!(interval.low > open_tail_probability)) continue;
        const ScanPoint point = scan_point(plan, p);
        lines.push_back("warning: at ts " + std::to_string(point.transition_state) + ", E = " +
                        shortest_text(point.energy) + " kcal/mole the reaction probability at the largest b (" +
                        shortest_text(point.impact_parameter) + " Angstrom) is " +
                        fixed_text(interval.probability, 3) + " (95 % interval " + fixed_text(interval.low, 3) +
                        " to " + fixed_text(interval.high, 3) +
                        "), not near 0: the cross section leaves out the reactions beyond it; run --impact "
                        "further out");
    }
    return lines;
}

}  // namespace zx
