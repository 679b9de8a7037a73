// The scan's readers of outside text: grid lists typed on the command line
// (first byte even) and shard files given to the merge (first byte odd; the
// files are separated by NUL bytes). Every refusal is one line; whatever is
// taken holds together: finite values within the bounds, counts that fit
// their grid, a CSV with a row per grid point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/scan.h"
#include "core/scan_grid.h"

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

void check_merge(const std::string& text) {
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
