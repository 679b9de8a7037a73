// zentrax-batch on inputs and machines that push it to its limits: shard
// files that are no shards, plots of points a few doubles apart or that
// cannot be written, and a system that refuses threads. Each run is a child
// process with limits of its own (memory, processor time, file size,
// processes), so that a fault shows as a failed row, never as a machine
// run out of memory or a test that never ends.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/process_outcome.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// Far beyond what any run here needs (a plot takes some 30 MB and a
// fraction of a second), small enough to end a fault quickly.
constexpr rlim_t memory_bound = rlim_t(2) << 30;  // bytes of address space
constexpr rlim_t processor_seconds = 120;

// A user id that no process has, for the thread limit when the tests run as
// root (whom RLIMIT_NPROC does not hold).
constexpr uid_t unused_uid = 54321;

struct Limits {
    rlim_t file_size = 0;         // bytes, 0: none
    rlim_t tasks = 0;             // RLIMIT_NPROC over what the user runs already, 0: none
    bool file_size_signal = false;  // SIGXFSZ ends the run (else it is ignored: writes fail)
};

// The tasks (processes and threads) of `uid` now.
rlim_t tasks_of(uid_t uid) {
    rlim_t count = 0;
    for (const auto& process : fs::directory_iterator("/proc", fs::directory_options::skip_permission_denied)) {
        std::error_code ec;
        struct stat info {};
        if (stat(process.path().c_str(), &info) != 0 || info.st_uid != uid) continue;
        for (auto task = fs::directory_iterator(process.path() / "task", ec); !ec && task != fs::directory_iterator();
             task.increment(ec))
            ++count;
    }
    return count;
}

// In the child, before exec: only async-signal-safe calls.
void limit_child(const Limits& limits, uid_t run_as, rlim_t tasks) {
    struct rlimit bound {};
    if (!sanitized) {
        bound.rlim_cur = bound.rlim_max = memory_bound;
        setrlimit(RLIMIT_AS, &bound);
    }
    bound.rlim_cur = bound.rlim_max = processor_seconds;
    setrlimit(RLIMIT_CPU, &bound);
    if (limits.file_size != 0) {
        bound.rlim_cur = bound.rlim_max = limits.file_size;
        setrlimit(RLIMIT_FSIZE, &bound);
        if (!limits.file_size_signal) signal(SIGXFSZ, SIG_IGN);
    }
    if (limits.tasks != 0) {
        bound.rlim_cur = bound.rlim_max = tasks;
        setrlimit(RLIMIT_NPROC, &bound);
        if (run_as != getuid()) {
            const gid_t group = static_cast<gid_t>(run_as);
            if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(run_as) != 0) _exit(125);
        }
    }
}

class BatchLimits : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("zentrax_batch_limits_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Readable by the user id the thread rows run as.
        fs::permissions(folder_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // `{dir}` in an argument stands for the scratch folder.
    std::vector<std::string> placed(const std::vector<std::string>& args) const {
        std::vector<std::string> out;
        for (std::string a : args) {
            const size_t at = a.find("{dir}");
            if (at != std::string::npos) a.replace(at, 5, folder_.string());
            out.push_back(a);
        }
        return out;
    }

    Outcome run(const std::vector<std::string>& args, const Limits& limits = {}) {
        const fs::path out_file = folder_ / "out.txt";
        const fs::path err_file = folder_ / "err.txt";
        const int out_fd = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err_fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        std::vector<std::string> argv_text{program_};
        const std::vector<std::string> rest = placed(args);
        argv_text.insert(argv_text.end(), rest.begin(), rest.end());
        std::vector<char*> argv;
        for (std::string& a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);
        // As root the thread limit is that of a user with no process yet.
        const uid_t run_as = getuid() == 0 ? unused_uid : getuid();
        const rlim_t tasks = limits.tasks == 0 ? 0 : tasks_of(run_as) + limits.tasks;
        Outcome outcome;
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out_fd, STDOUT_FILENO);
            dup2(err_fd, STDERR_FILENO);
            limit_child(limits, run_as, tasks);
            execv(argv[0], argv.data());
            _exit(126);
        }
        ::close(out_fd);
        ::close(err_fd);
        if (pid < 0) {
            ADD_FAILURE() << "cannot fork";
            return outcome;
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
        }
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        outcome.out = read_all(out_file);
        outcome.err = read_all(err_file);
        return outcome;
    }

    // The files of the folder whose names start with a dot.
    std::vector<std::string> hidden_files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name[0] == '.') names.push_back(name);
        }
        return names;
    }

    fs::path folder_;
    std::string program_ = ZENTRAX_BATCH_PROGRAM;
};

void expect_refused(const Outcome& o, int status, const std::string& part) {
    EXPECT_EQ(o.status, status) << o.err;
    EXPECT_EQ(o.out, "");
    ASSERT_EQ(lines_of(o.err).size(), 1u) << o.err;
    EXPECT_NE(o.err.find(part), std::string::npos) << o.err;
}

// ---- bad shard files: refused after their first bytes, never read whole ----

struct ShardFileRow {
    const char* name;
    const char* path;      // a file of the system; null: a file made of
    std::string head;      // these first bytes
    uintmax_t size;        // the file's size, the rest zeros (a sparse file)
    const char* message_part;
};

void PrintTo(const ShardFileRow& row, std::ostream* os) { *os << row.name; }

class BadShardFile : public BatchLimits, public ::testing::WithParamInterface<ShardFileRow> {};

TEST_P(BadShardFile, IsRefusedWithoutReadingItWhole) {
    const ShardFileRow& row = GetParam();
    fs::path file = folder_ / "shard.txt";
    if (row.path != nullptr) {
        file = row.path;
    } else {
        std::ofstream(file, std::ios::binary) << row.head;
        fs::resize_file(file, row.size);
    }
    expect_refused(run({"merge", file.string()}), 2, row.message_part);
}

const char* const shard_head =
    "zentrax-batch scan shard 1 of 1\ncase,22\nseed,1\ntrajectories,1\nts,50\nenergy,20\nimpact,0\n"
    "point,trajectories,reactive\n";

INSTANTIATE_TEST_SUITE_P(
    Files, BadShardFile,
    ::testing::Values(ShardFileRow{"dev_zero", "/dev/zero", "", 0, "'/dev/zero' is not a shard"},
                      ShardFileRow{"three_gigabytes_of_zeros", nullptr, "", uintmax_t(3) << 30, "is not a shard"},
                      ShardFileRow{"a_shard_header_then_three_gigabytes", nullptr, shard_head, uintmax_t(3) << 30,
                                   "line 9 is not a row"},
                      ShardFileRow{"a_title_then_a_plan_line_without_end", nullptr,
                                   "zentrax-batch scan shard 1 of 1\ncase,", uintmax_t(3) << 30,
                                   "line 2 is not its case line"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- bad plots: every plot ends, and a failed one keeps the scan ----

struct PlotRow {
    const char* name;
    std::vector<std::string> shard_args;  // a shard made first ({dir}/shard.txt), when given
    std::vector<std::string> args;
    int status;
    const char* message_part;  // of the one line on standard error; "" for none
    bool csv_written;          // standard output holds the scan's CSV
    Limits limits;
    bool alone = false;        // the command without its drawing library
    unsigned planted_mode = 0; // {dir}/p.svg there before, with this mode
    unsigned mode_after = 0;   // and its mode after the run
};

void PrintTo(const PlotRow& row, std::ostream* os) { *os << row.name; }

class BadPlot : public BatchLimits, public ::testing::WithParamInterface<PlotRow> {};

TEST_P(BadPlot, EndsAsItShould) {
    const PlotRow& row = GetParam();
    const fs::path planted = folder_ / "p.svg";
    if (row.planted_mode != 0) {
        std::ofstream(planted) << "planted";
        fs::permissions(planted, static_cast<fs::perms>(row.planted_mode));
    }
    if (!row.shard_args.empty()) {
        const Outcome shard = run(row.shard_args);
        ASSERT_EQ(shard.status, 0) << shard.err;
        std::ofstream(folder_ / "shard.txt", std::ios::binary) << shard.out;
    }
    if (row.alone) {
        const fs::path installed = fs::path(ZENTRAX_DRAWING_DIR) / "libzentrax-batch-drawing.so";
        if (fs::exists(installed)) GTEST_SKIP() << "an installed drawing library would be found: " << installed;
        fs::create_directories(folder_ / "bin");
        fs::copy_file(ZENTRAX_BATCH_PROGRAM, folder_ / "bin" / "zentrax-batch");
        program_ = (folder_ / "bin" / "zentrax-batch").string();
    }
    const Outcome o = run(row.args, row.limits);
    EXPECT_EQ(o.status, row.status) << o.err;
    if (*row.message_part == '\0') {
        EXPECT_EQ(o.err, "");
    } else {
        ASSERT_EQ(lines_of(o.err).size(), 1u) << o.err;
        EXPECT_NE(o.err.find(row.message_part), std::string::npos) << o.err;
    }
    if (row.csv_written) {
        const std::vector<std::string> lines = lines_of(o.out);
        ASSERT_GE(lines.size(), 2u) << o.out;
        EXPECT_EQ(lines[0], "ts,energy_kcal,impact_parameter_angstrom,trajectories,reactive,probability,ci_low,ci_high");
    } else {
        EXPECT_EQ(o.out, "");
    }
    if (row.status == 0) {
        const std::vector<std::string> args = placed(row.args);
        const fs::path plot = *(std::find(args.begin(), args.end(), "--plot") + 1);
        ASSERT_TRUE(fs::exists(plot));
        EXPECT_LT(fs::file_size(plot), 1u << 20) << "a plot of a few points";
    }
    if (row.mode_after != 0) {
        ASSERT_TRUE(fs::exists(planted));
        EXPECT_EQ(static_cast<unsigned>(fs::status(planted).permissions() & fs::perms::mask), row.mode_after);
    }
    if (row.planted_mode != 0 && row.status != 0) {
        EXPECT_EQ(read_all(planted), "planted");
    }
    EXPECT_EQ(hidden_files(), std::vector<std::string>{}) << "a part-written file is left";
}

// Grid values a double apart, where a tick step falls below the spacing of
// doubles: energies near 20 (the excitation function's axis) and impact
// parameters near 1e17 (the opacity function's).
const std::vector<std::string> close_energies{"--energy", "20,20.000000000000004", "--trajectories", "1", "--seed", "1"};
const std::vector<std::string> close_far_from_zero{"--impact", "1e17,1.00000000000000016e17", "--trajectories", "1",
                                                   "--seed", "1"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Plots, BadPlot,
    ::testing::Values(
        PlotRow{"energies_a_double_apart_near_20", {}, with({"scan"}, with(close_energies, {"--plot", "{dir}/p.svg"})),
                0, "", true, {}},
        PlotRow{"impact_parameters_a_double_apart_near_1e17_as_png", {},
                with({"scan"}, with(close_far_from_zero, {"--plot", "{dir}/p.png"})), 0, "", true, {}},
        PlotRow{"merge_of_a_shard_of_close_energies", with({"scan"}, with(close_energies, {"--shard", "1/1"})),
                {"merge", "--plot", "{dir}/p.svg", "{dir}/shard.txt"}, 0, "", true, {}},
        // Refused at once, before a scan of hours.
        PlotRow{"drawing_library_missing",
                {},
                {"scan", "--trajectories", "1000000000", "--seed", "1", "--plot", "{dir}/p.svg"},
                2, "cannot find the drawing library", false, {}, true},
        PlotRow{"write_protected_file",
                {},
                {"scan", "--trajectories", "1000000000", "--seed", "1", "--plot", "{dir}/p.svg"},
                2, "p.svg' is write-protected", false, {}, false, 0444},
        // The plot that fails after the scan costs the plot, not the scan.
        PlotRow{"plot_cannot_be_written_after_the_scan",
                {},
                {"scan", "--energy", "10,20", "--trajectories", "2", "--seed", "1", "--plot", "{dir}/p.svg"},
                1, "the CSV is written all the same", true, Limits{4096, 0, false}},
        PlotRow{"file_size_limit_ends_the_command_while_it_writes", {},
                {"scan", "--energy", "10,20", "--trajectories", "2", "--seed", "1", "--plot", "{dir}/p.svg"},
                128 + SIGXFSZ, "", false, Limits{4096, 0, true}},
        PlotRow{"replaced_file_keeps_its_mode",
                {},
                {"scan", "--trajectories", "1", "--seed", "1", "--plot", "{dir}/p.svg"},
                0, "", true, {}, false, 0600, 0600}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- resource limits: a system that refuses threads ----

struct ThreadRow {
    const char* name;
    std::vector<std::string> args;  // without --threads
};

void PrintTo(const ThreadRow& row, std::ostream* os) { *os << row.name; }

class ThreadsRefused : public BatchLimits, public ::testing::WithParamInterface<ThreadRow> {};

// Under a limit of a few tasks (ulimit -u) --threads 64 gets few: the work
// is done on those, with the same bytes as on one thread, and one line
// says so.
TEST_P(ThreadsRefused, TheWorkIsDoneOnTheThreadsMade) {
    const ThreadRow& row = GetParam();
    // A copy that the other user can reach wherever the build tree is.
    fs::create_directories(folder_ / "bin");
    fs::copy_file(ZENTRAX_BATCH_PROGRAM, folder_ / "bin" / "zentrax-batch");
    fs::permissions(folder_ / "bin", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    program_ = (folder_ / "bin" / "zentrax-batch").string();
    const Outcome one = run(with(row.args, {"--threads", "1"}));
    ASSERT_EQ(one.status, 0) << one.err;
    const Outcome limited = run(with(row.args, {"--threads", "64"}), Limits{0, 4, false});
    if (limited.status == 125 || limited.status == 126) GTEST_SKIP() << "cannot run as another user here";
    EXPECT_EQ(limited.status, 0) << limited.err;
    EXPECT_TRUE(limited.out == one.out) << "the output of one thread";
    const std::vector<std::string> lines = lines_of(limited.err);
    ASSERT_EQ(lines.size(), 1u) << limited.err;
    EXPECT_NE(lines[0].find("--threads 64: the system let only "), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Commands, ThreadsRefused,
                         ::testing::Values(ThreadRow{"series", {"22", "--seed", "1"}},
                                           ThreadRow{"scan", {"scan", "--energy", "20,25", "--trajectories", "200",
                                                              "--seed", "1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx::test
