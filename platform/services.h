// Run-time services of the platform: clock, angles in degrees, files,
// programs, sleeping, ending the process. No shell is involved anywhere:
// programs are started with argument lists.
#pragma once

#include <string>
#include <vector>

namespace zx {

struct LocalDateTime { int year, month, day, hour, minute, second; };
LocalDateTime local_date_time();

double sin_degrees(double angle);
double cos_degrees(double angle);

// Reads a text file line by line (without line ends, a trailing CR removed).
// Returns false when the file cannot be opened.
bool read_text_lines(const std::string& path, std::vector<std::string>& lines, size_t max_lines = 1u << 20);

// Deletes every file of `folder` whose name matches `pattern` ('?' one
// character, '*' any run). Returns the number deleted.
int delete_matching_files(const std::string& folder, const std::string& pattern);

// True when the file exists and can be opened for reading and for writing.
bool file_is_read_writable(const std::string& path);

// Runs a program found on PATH with an argument list and waits for it.
// Returns its exit status, or -1 when it cannot be started.
int run_and_wait(const std::string& program, const std::vector<std::string>& args);
// Starts a program hidden, without waiting. False when it cannot be started.
bool start_detached(const std::string& program, const std::vector<std::string>& args);

void sleep_milliseconds(int ms);
[[noreturn]] void end_process(int status);

// A data file of the program: in the current directory, else in the
// installed data folder, else in the source tree's resources (for runs from
// the build tree). Returns the path found, or `name` itself when none is.
std::string find_data_file(const std::string& name);

// The system's temporary folder.
std::string temporary_folder();

}  // namespace zx

namespace zx {

// Opens a help page in the user's browser (the desktop's default handler),
// found in the current directory, else in the program's data folder.
// Never waits; a missing page or handler changes nothing else.
void open_help_page(const std::string& name);

// Test seams: replace how programs are started, so that a test sees the
// program and its arguments instead of a process. Null restores the real one.
using DetachedStarter = bool (*)(const std::string& program, const std::vector<std::string>& args);
using ProgramRunner = int (*)(const std::string& program, const std::vector<std::string>& args);
void set_detached_starter(DetachedStarter starter);
void set_program_runner(ProgramRunner runner);

}  // namespace zx
