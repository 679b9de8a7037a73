// The scan's readers of outside text: grid lists typed on the command line
// (first byte even) and shard files given to the merge (first byte odd; the
// files are separated by NUL bytes). Every refusal is one line; whatever is
// taken holds together: a grid the scan itself would take, counts that fit
// it, a CSV with a row per grid point, intervals in order and finite cross
// sections.
//
// A shard's list line may state its length, so that a short input reaches
// lists of millions of values: "ts*2097152,50" stands for "ts" followed by
// 2097152 times ",50" (at most 2^23 times).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/scan.h"
#include "core/scan_grid.h"
#include "core/scan_options.h"

namespace {

void check_list(const std::string& text) {
    std::vector<double> values;
    std::string error;
    if (!zx::parse_scan_list(text, values, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return;
    }
    if (values.empty() || static_cast<int64_t>(values.size()) > zx::max_scan_points) std::abort();
    for (double v : values)
        if (!std::isfinite(v) || std::signbit(v) != (v < 0.0)) std::abort();
}

// "name*N,value" lines (name ts, energy or impact) written out in full.
std::string with_stated_lengths(const std::string& text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t star = line.find('*');
        const size_t comma = line.find(',', star == std::string::npos ? 0 : star);
        const std::string name = line.substr(0, star);
        unsigned long count = 0;
        if (star != std::string::npos && comma != std::string::npos && (name == "ts" || name == "energy" || name == "impact") &&
            comma > star + 1 && comma - star - 1 <= 7 &&
            line.find_first_not_of("0123456789", star + 1) == comma) {
            count = std::min(std::stoul(line.substr(star + 1, comma - star - 1)), 1ul << 23);
            const std::string value = line.substr(comma);
            out += name;
            for (unsigned long i = 0; i < count; ++i) out += value;
        } else {
            out += line;
        }
        if (end < text.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

void check_merge(const std::string& stated) {
    const std::string text = with_stated_lengths(stated);
    std::vector<zx::ShardFile> files;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\0', start);
        files.push_back({"f" + std::to_string(files.size()), text.substr(start, end == std::string::npos ? end : end - start)});
        if (end == std::string::npos) break;
        start = end + 1;
    }
    zx::ScanPlan plan;
    zx::ScanCounts counts;
    std::string error;
    if (!zx::merge_shards(files, plan, counts, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return;
    }
    const int64_t points = zx::scan_point_count(plan);
    if (static_cast<int64_t>(counts.trajectories.size()) != points) std::abort();
    for (int64_t p = 0; p < points; ++p)
        if (counts.trajectories[p] != plan.trajectories || counts.reactive[p] < 0 ||
            counts.reactive[p] > counts.trajectories[p])
            std::abort();
    if (!zx::check_scan_plan(plan, error)) std::abort();  // what the scan refuses is never merged
    std::vector<double> p(plan.impact_parameters.size()), low(p.size()), high(p.size());
    for (int64_t first = 0; first < points; first += static_cast<int64_t>(p.size())) {
        for (size_t b = 0; b < p.size(); ++b) {
            const zx::ProbabilityInterval i = zx::wilson_interval(counts.reactive[first + b], counts.trajectories[first + b]);
            if (!(0.0 <= i.low && i.low <= i.probability && i.probability <= i.high && i.high <= 1.0)) std::abort();
            p[b] = i.probability;
            low[b] = i.low;
            high[b] = i.high;
        }
        const double sigma = zx::trapezoid_cross_section(plan.impact_parameters, p);
        const double sigma_low = zx::trapezoid_cross_section(plan.impact_parameters, low);
        const double sigma_high = zx::trapezoid_cross_section(plan.impact_parameters, high);
        if (!std::isfinite(sigma_low) || !std::isfinite(sigma_high) || !(0.0 <= sigma_low) ||
            !(sigma_low <= sigma * (1 + 1e-12) + 1e-300) || !(sigma <= sigma_high * (1 + 1e-12) + 1e-300))
            std::abort();
    }
    const std::string csv = zx::scan_csv(plan, counts);
    int64_t lines = 0;
    for (char c : csv) lines += c == '\n';
    if (lines < points + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        check_list(text);
    else
        check_merge(text);
    return 0;
}
