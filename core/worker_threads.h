// Starting the worker threads of a parallel series or scan. The system may
// refuse a thread (a user at the limit of processes, ulimit -u): the work
// then goes to the threads that could be made, never to an exception.
#pragma once

#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace zx {

// The most worker threads --threads may ask for, in a series and in a scan.
constexpr int most_worker_threads = 1024;

// False once the limit set by limit_worker_threads is reached; counts the
// thread about to be started.
bool may_start_worker_thread();

// Appends a thread running `body` to `workers`; false when the system (or
// the limit below) refuses it, and nothing is appended.
template <typename Body>
bool start_worker_thread(std::vector<std::thread>& workers, Body&& body) {
    if (!may_start_worker_thread()) return false;
    try {
        workers.emplace_back(std::forward<Body>(body));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// For tests, which run as root (where RLIMIT_NPROC does not hold): at most
// `count` more worker threads start, as if the system refused the rest;
// a negative count lifts the limit.
void limit_worker_threads(int count);

}  // namespace zx
