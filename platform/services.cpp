// Run-time services: clock, angles in degrees, text files, folders, other
// programs, sleeping, ending the process. Programs get argument lists and
// are started without a shell.
#include "platform/services.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

extern char** environ;

namespace zx {

namespace {

std::atomic<DetachedStarter> detached_starter{nullptr};
std::atomic<ProgramRunner> program_runner{nullptr};

constexpr double pi = 3.14159265358979323846;
constexpr size_t max_line_length = 65536;

// Angles reduced to [0, 360) first, so that whole quarter turns are exact.
double reduced_degrees(double angle) {
    double a = std::fmod(angle, 360.0);
    return a < 0 ? a + 360.0 : a;
}

// '?' stands for one character, '*' for any run of them.
bool name_matches(const char* name, const char* pattern) {
    if (*pattern == '\0') return *name == '\0';
    if (*pattern == '*') return name_matches(name, pattern + 1) || (*name != '\0' && name_matches(name + 1, pattern));
    if (*name == '\0') return false;
    return (*pattern == '?' || *pattern == *name) && name_matches(name + 1, pattern + 1);
}

int spawn_and_wait(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

std::string existing_file(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

}  // namespace

LocalDateTime local_date_time() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

double sin_degrees(double angle) {
    if (!std::isfinite(angle)) return std::nan("");
    double a = reduced_degrees(angle);
    if (a == 0.0 || a == 180.0) return 0.0;
    if (a == 90.0) return 1.0;
    if (a == 270.0) return -1.0;
    return std::sin(a * (pi / 180.0));
}

double cos_degrees(double angle) {
    if (!std::isfinite(angle)) return std::nan("");
    double a = reduced_degrees(angle);
    if (a == 90.0 || a == 270.0) return 0.0;
    if (a == 0.0) return 1.0;
    if (a == 180.0) return -1.0;
    return std::cos(a * (pi / 180.0));
}

// Lines longer than 64 KiB are cut there (the rest of the line is skipped),
// so a binary or huge file cannot take all memory.
bool read_text_lines(const std::string& path, std::vector<std::string>& lines, size_t max_lines) {
    lines.clear();
    if (existing_file(path).empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    int c;
    bool pending = false;
    while (lines.size() < max_lines && (c = in.get()) != EOF) {
        pending = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
            pending = false;
        } else if (line.size() < max_line_length) {
            line.push_back(static_cast<char>(c));
        }
    }
    if (pending && lines.size() < max_lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return true;
}

int delete_matching_files(const std::string& folder, const std::string& pattern) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    int deleted = 0;
    fs::directory_iterator it(dir, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code type_error;
        if (!it->is_regular_file(type_error) || !name_matches(name.c_str(), pattern.c_str())) continue;
        std::error_code remove_error;
        if (fs::remove(it->path(), remove_error)) ++deleted;
    }
    return deleted;
}

bool file_is_read_writable(const std::string& path) {
    if (existing_file(path).empty()) return false;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

int run_and_wait(const std::string& program, const std::vector<std::string>& args) {
    if (ProgramRunner runner = program_runner.load()) return runner(program, args);
    if (program.empty()) return -1;
    return spawn_and_wait(program, args);
}

bool start_detached(const std::string& program, const std::vector<std::string>& args) {
    if (DetachedStarter starter = detached_starter.load()) return starter(program, args);
    if (program.empty()) return false;
    QStringList arguments;
    for (const std::string& a : args) arguments << QString::fromStdString(a);
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(arguments);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

void set_detached_starter(DetachedStarter starter) { detached_starter.store(starter); }
void set_program_runner(ProgramRunner runner) { program_runner.store(runner); }

void sleep_milliseconds(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void end_process(int status) {
    std::fflush(nullptr);
    ::_exit(status);
}

std::string find_data_file(const std::string& name) {
    if (name.empty()) return name;
    // Beside the executable's prefix first, so that an installed tree that was
    // moved (or installed with --prefix) still finds its own data.
    std::string relocated;
    if (QCoreApplication::instance() != nullptr)
        relocated = QCoreApplication::applicationDirPath().toStdString() + "/../share/zentrax/" + name;
    for (const std::string& candidate : {name, relocated, std::string(ZENTRAX_DATA_DIR) + "/" + name,
                                         std::string(ZENTRAX_SOURCE_RESOURCES) + "/data/" + name})
        if (!candidate.empty() && !existing_file(candidate).empty()) return candidate;
    return name;
}

std::string temporary_folder() { return QDir::tempPath().toStdString(); }

// xdg-open hands the page to the desktop's browser; it is started detached
// and never waited for. A page that is nowhere to be found opens nothing.
void open_help_page(const std::string& name) {
    std::string path = find_data_file(name);
    if (existing_file(path).empty()) return;
    start_detached("xdg-open", {QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString()});
}

}  // namespace zx
