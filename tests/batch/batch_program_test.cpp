// zentrax-batch as a user runs it: its output under other locales and when
// standard output cannot be written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/batch/process_outcome.h"
#include "tests/support/c_locale.h"

extern char** environ;

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// A scratch folder of this test process, removed at the end.
class BatchProgram : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("zentrax_batch_program_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs zentrax-batch with `args` and the environment changed by
    // `settings` ("NAME=value"). Standard output goes to `out_fd` when it is
    // given, else to a file that the outcome holds.
    Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& settings = {},
                int out_fd = -1) {
        const fs::path out_file = folder_ / "out.txt";
        const fs::path err_file = folder_ / "err.txt";
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            const bool replaced = std::any_of(settings.begin(), settings.end(),
                                              [&](const std::string& s) { return s.rfind(name + "=", 0) == 0; });
            if (!replaced) env.push_back(entry);
        }
        env.insert(env.end(), settings.begin(), settings.end());
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> argv_text{program_};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : argv_text) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (out_fd >= 0)
            posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        Outcome outcome;
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return outcome;
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
        }
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (out_fd < 0) outcome.out = read_all(out_file);
        outcome.err = read_all(err_file);
        return outcome;
    }

    fs::path folder_;
    std::string program_ = ZENTRAX_BATCH_PROGRAM;
};

// The CSV has ten fields a row and numbers with a point under a locale that
// writes decimal commas, also with --images, where Qt takes the locale from
// the environment.
TEST_F(BatchProgram, WritesTheSameCsvUnderADecimalCommaLocale) {
    const Outcome plain = run({"4", "--seed", "1"}, {"LC_ALL=C", "LANG=C"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const char* name : comma_locales) {
        if (!make_locale_available(name)) GTEST_SKIP() << CommaLocale(name).why_not();
        std::vector<std::string> settings{"LC_ALL=", "LANG=" + std::string(name), "LC_NUMERIC=" + std::string(name),
                                          "QT_QPA_PLATFORM=offscreen"};
        if (const char* locpath = std::getenv("LOCPATH")) settings.push_back("LOCPATH=" + std::string(locpath));
        for (const bool images : {false, true}) {
            std::vector<std::string> args{"4", "--seed", "1"};
            if (images) args.insert(args.end(), {"--images", (folder_ / "images").string()});
            const Outcome o = run(args, settings);
            ASSERT_EQ(o.status, 0) << name << ": " << o.err;
            const std::vector<std::string> lines = lines_of(o.out);
            ASSERT_EQ(lines.size(), 14u) << name << "\n" << o.out;
            for (size_t i = 0; i + 1 < lines.size(); ++i)
                EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), ','), 9) << name << ": " << lines[i];
            EXPECT_EQ(o.out, plain.out) << name << (images ? " with --images" : "");
        }
    }
}

// A program copied into a folder whose name holds a line break and an
// escape sequence, without its drawing library: the message that names the
// places it looked in stays on one line.
TEST_F(BatchProgram, MissingDrawingLibraryIsNamedOnOneLine) {
    const fs::path odd = folder_ / "bin\n\x1b[1mx";
    fs::create_directories(odd);
    const fs::path copy = odd / "zentrax-batch";
    const fs::path installed = fs::path(ZENTRAX_DRAWING_DIR) / "libzentrax-batch-drawing.so";
    if (fs::exists(installed)) GTEST_SKIP() << "an installed drawing library would be found: " << installed;
    fs::copy_file(ZENTRAX_BATCH_PROGRAM, copy);
    program_ = copy.string();
    const Outcome o = run({"4", "--seed", "1", "--images", (folder_ / "images").string()});
    EXPECT_EQ(o.status, 2) << o.err;
    ASSERT_EQ(lines_of(o.err).size(), 1u) << o.err;
    EXPECT_NE(o.err.find("bin\\n\\x1b[1mx"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
}

// Standard output that takes no data: a full device, or a pipe whose reader
// is gone while SIGPIPE is ignored (as a shell script or a parent program
// may leave it).
enum class Sink { full_device, closed_pipe };

struct WriteErrorRow {
    const char* name;
    Sink sink;
    std::vector<std::string> args;
};

void PrintTo(const WriteErrorRow& row, std::ostream* os) { *os << row.name; }

// The command alone, without the drawing library beside it: a series runs
// as before, a run that asks for pictures is refused with one line.
TEST_F(BatchProgram, RunsWithoutItsDrawingLibraryUntilPicturesAreAsked) {
    const fs::path installed = fs::path(ZENTRAX_DRAWING_DIR) / "libzentrax-batch-drawing.so";
    if (fs::exists(installed)) GTEST_SKIP() << "an installed drawing library would be found: " << installed;
    const fs::path alone = folder_ / "bin" / "zentrax-batch";
    fs::create_directories(alone.parent_path());
    fs::copy_file(ZENTRAX_BATCH_PROGRAM, alone);
    const Outcome with_library = run({"4", "--seed", "2"});
    program_ = alone.string();
    const Outcome series = run({"4", "--seed", "2"});
    EXPECT_EQ(series.status, 0) << series.err;
    EXPECT_TRUE(series.out == with_library.out);
    const Outcome pictures = run({"4", "--seed", "2", "--images", (folder_ / "pictures").string()});
    EXPECT_EQ(pictures.status, 2);
    EXPECT_EQ(pictures.out, "");
    const std::vector<std::string> lines = lines_of(pictures.err);
    ASSERT_EQ(lines.size(), 1u) << pictures.err;
    EXPECT_NE(lines[0].find("cannot find the drawing library libzentrax-batch-drawing.so"), std::string::npos)
        << lines[0];
    EXPECT_FALSE(fs::exists(folder_ / "pictures" / "md_image1.bmp"));
}

// Rows of a parallel series are written while later ones are integrated;
// the bytes are those of one thread.
TEST_F(BatchProgram, ManyThreadsWriteTheSameBytesAsOne) {
    const Outcome one = run({"22", "--seed", "3", "--threads", "1"});
    const Outcome many = run({"22", "--seed", "3", "--threads", "6"});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(many.status, 0) << many.err;
    EXPECT_EQ(lines_of(many.out).size(), 2003u);
    EXPECT_TRUE(many.out == one.out);
    EXPECT_EQ(many.err, "");
}

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

// --energies adds the seven bookkeeping columns, numbers all, and leaves
// every byte of the other ten columns and of the last line as they are,
// on one thread and on several. In case 5 the start shares the case's
// 14.5 kcal/mole between translation and vibration, the first trajectory
// all in translation.
TEST_F(BatchProgram, EnergiesAddSevenColumnsAndChangeNothingElse) {
    struct Row { std::vector<std::string> args; size_t trajectories; };
    const Row rows[] = {{{"5"}, 12}, {{"21"}, 12}, {{"1"}, 12}, {{"22", "--seed", "3", "--threads", "3"}, 2001}};
    for (const Row& row : rows) {
        const Outcome plain = run(row.args);
        std::vector<std::string> args = row.args;
        args.push_back("--energies");
        const Outcome energies = run(args);
        ASSERT_EQ(plain.status, 0) << plain.err;
        ASSERT_EQ(energies.status, 0) << energies.err;
        EXPECT_EQ(energies.err, "");
        const std::vector<std::string> a = lines_of(plain.out), b = lines_of(energies.out);
        ASSERT_EQ(a.size(), row.trajectories + 2) << row.args[0];
        ASSERT_EQ(b.size(), a.size());
        EXPECT_EQ(b[0], a[0] + ",trans_before_kcal,vib_before_kcal,rot_before_kcal,trans_after_kcal,vib_after_kcal,"
                            "rot_after_kcal,drift_kcal");
        EXPECT_EQ(b.back(), a.back());
        for (size_t i = 1; i + 1 < b.size(); ++i) {
            const std::vector<std::string> fields = fields_of(b[i]);
            ASSERT_EQ(fields.size(), 17u) << b[i];
            EXPECT_EQ(b[i].substr(0, a[i].size() + 1), a[i] + ",") << i;
            for (size_t k = 10; k < 17; ++k) {
                char* end = nullptr;
                const double v = std::strtod(fields[k].c_str(), &end);
                EXPECT_TRUE(*end == '\0' && std::isfinite(v)) << b[i];
                if (k == 16) {
                    EXPECT_GT(v, 0.0) << "drift, " << b[i];
                }
            }
            if (row.args[0] == "5") {
                const double energy = std::strtod(fields[1].c_str(), nullptr);
                const double trans = std::strtod(fields[10].c_str(), nullptr);
                const double vib = std::strtod(fields[11].c_str(), nullptr);
                EXPECT_NEAR(trans + vib, energy, 1e-5) << b[i];
                if (i == 1) {
                    EXPECT_EQ(fields[11], "0") << b[i];
                }
            }
        }
    }
}

class BatchWriteError : public BatchProgram, public ::testing::WithParamInterface<WriteErrorRow> {};

TEST_P(BatchWriteError, IsOneLineNamingStandardOutputAndStatusOne) {
    const WriteErrorRow& row = GetParam();
    int out_fd = -1;
    if (row.sink == Sink::full_device) {
        out_fd = ::open("/dev/full", O_WRONLY);
        if (out_fd < 0) GTEST_SKIP() << "no /dev/full on this machine";
    } else {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ::close(ends[0]);
        out_fd = ends[1];
    }
    // An ignored signal stays ignored in the program started.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);
    const Outcome o = run(row.args, {}, out_fd);
    ::sigaction(SIGPIPE, &before, nullptr);
    ::close(out_fd);
    EXPECT_EQ(o.status, 1) << o.err;
    const std::vector<std::string> lines = lines_of(o.err);
    ASSERT_EQ(lines.size(), 1u) << o.err;
    EXPECT_NE(lines[0].find("zentrax-batch: cannot write to standard output"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Sinks, BatchWriteError,
    ::testing::Values(WriteErrorRow{"full_small", Sink::full_device, {"4", "--seed", "1"}},
                      WriteErrorRow{"full_beyond_the_buffer", Sink::full_device, {"22", "--seed", "1", "--threads", "2"}},
                      WriteErrorRow{"full_help", Sink::full_device, {"--help"}},
                      WriteErrorRow{"pipe_small", Sink::closed_pipe, {"4", "--seed", "1"}},
                      WriteErrorRow{"pipe_beyond_the_buffer", Sink::closed_pipe, {"22", "--seed", "1", "--threads", "2"}},
                      WriteErrorRow{"pipe_help", Sink::closed_pipe, {"--help"}},
                      WriteErrorRow{"scan_full", Sink::full_device, {"scan", "--trajectories", "20", "--seed", "1"}},
                      WriteErrorRow{"scan_pipe", Sink::closed_pipe, {"scan", "--trajectories", "20", "--seed", "1"}},
                      WriteErrorRow{"scan_shard_full", Sink::full_device,
                                    {"scan", "--trajectories", "20", "--seed", "1", "--shard", "1/2"}},
                      WriteErrorRow{"merge_help_full", Sink::full_device, {"merge", "--help"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zx::test
