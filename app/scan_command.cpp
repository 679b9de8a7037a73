#include "app/scan_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/random.h"
#include "core/scan.h"
#include "core/scan_grid.h"
#include "core/scan_options.h"
#include "core/scan_warnings.h"
#include "display/batch_drawing.h"

namespace zx {

namespace {

int refuse(const char* command, const std::string& message) {
    std::fprintf(stderr, "zentrax-batch %s: %s\n", command, message.c_str());
    return 2;
}

// Everything or nothing reaches standard output; a failed write is said,
// also one that the file system reports only when the file is closed.
int write_standard_output(const std::string& text) {
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written && std::fclose(stdout) == 0) return 0;
    const int cause = errno;
    std::fprintf(stderr, "zentrax-batch: cannot write to standard output: %s\n",
                 cause != 0 ? std::strerror(cause) : "write error");
    return 1;
}

// Checked before a long scan, not after it.
// The plot is drawn by the drawing library, loaded only now.
bool save_plot(const ScanPlotData& plot, const std::string& path, std::string& error) {
    const BatchDrawing* drawing = load_batch_drawing(error);
    return drawing != nullptr && drawing->save_scan_plot(plot, path, error);
}

bool plot_folder_writable(const std::string& path, std::string& error) {
    struct stat existing {};
    if (lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        error = "--plot: " + quoted_text(path) + " is taken by something that is not a file (a folder?)";
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (access(folder.c_str(), W_OK | X_OK) == 0) return true;
    error = "--plot: cannot write in the folder " + quoted_text(folder) + ": " + std::strerror(errno);
    return false;
}

std::string duration_text(double seconds) {
    const long s = std::lround(seconds);
    char text[40];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ld h %02ld min", s / 3600, s / 60 % 60);
    else if (s >= 60)
        std::snprintf(text, sizeof text, "%ld min %02ld s", s / 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld s", s);
    return text;
}

// A line on a terminal, rewritten in place, once the scan has run two seconds.
struct TerminalProgress {
    bool finished = false;

    void operator()(const ScanProgress& p) {
        if (p.seconds < 2.0 || finished) return;
        const double rate = p.trajectories_done / std::max(p.seconds, 1e-9);
        const double left = rate > 0 ? (p.trajectories - p.trajectories_done) / rate : 0.0;
        std::fprintf(stderr, "\rscan: %lld of %lld points, %.0f trajectories/s, %s left   ",
                     static_cast<long long>(p.points_done), static_cast<long long>(p.points), rate,
                     duration_text(left).c_str());
        finished = p.trajectories_done == p.trajectories;
        if (finished) std::fputc('\n', stderr);
        std::fflush(stderr);
    }
};

// An opacity function that stops while trajectories still react is said on
// standard error; the output is the same.
void warn_of_open_tails(const ScanPlan& plan, const ScanCounts& counts) {
    for (const std::string& line : open_tail_warnings(plan, counts))
        std::fprintf(stderr, "zentrax-batch: %s\n", line.c_str());
}

uint64_t seed_from_clock() {
    RandomGenerator g;
    seed_random_from_clock(g);
    return g.state;
}

int scan(const std::vector<std::string>& args) {
    ScanOptions options;
    std::string error;
    if (!parse_scan_options(args, options, error)) return refuse("scan", error);
    if (options.help) return write_standard_output(scan_usage());
    if (options.has_plot && !plot_folder_writable(options.plot_path, error)) return refuse("scan", error);
    if (!options.has_seed) options.plan.seed = seed_from_clock();

    TerminalProgress progress;
    ScanProgressReport report;
    if (isatty(STDERR_FILENO)) report = [&progress](const ScanProgress& p) { progress(p); };
    const ScanShard shard = options.has_shard ? options.shard : ScanShard{};
    const ScanCounts counts = run_scan(options.plan, shard, options.threads, report);
    if (options.has_shard) return write_standard_output(shard_text(options.plan, shard, counts));
    if (options.has_plot && !save_plot(scan_plot_data(options.plan, counts), options.plot_path, error))
        return refuse("scan", error);
    warn_of_open_tails(options.plan, counts);
    return write_standard_output(scan_csv(options.plan, counts));
}

bool read_whole_file(const std::string& name, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(name, ec)) {
        error = "cannot read " + quoted_text(name) + ": it is a folder";
        return false;
    }
    std::ifstream in(name, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        error = "cannot read " + quoted_text(name) + ": " + std::strerror(errno);
        return false;
    }
    text = bytes.str();
    return true;
}

int merge(const std::vector<std::string>& args) {
    MergeOptions options;
    std::string error;
    if (!parse_merge_options(args, options, error)) return refuse("merge", error);
    if (options.help) return write_standard_output(merge_usage());
    std::vector<ShardFile> files;
    for (const std::string& name : options.files) {
        files.push_back(ShardFile{name, {}});
        if (!read_whole_file(name, files.back().text, error)) return refuse("merge", error);
    }
    ScanPlan plan;
    ScanCounts counts;
    if (!merge_shards(files, plan, counts, error)) return refuse("merge", error);
    if (options.has_plot && (!plot_folder_writable(options.plot_path, error) ||
                             !save_plot(scan_plot_data(plan, counts), options.plot_path, error)))
        return refuse("merge", error);
    warn_of_open_tails(plan, counts);
    return write_standard_output(scan_csv(plan, counts));
}

}  // namespace

int run_scan_command(const std::vector<std::string>& args) {
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    return args[0] == "merge" ? merge(rest) : scan(rest);
}

}  // namespace zx
