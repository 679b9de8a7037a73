#include "ui/pacing.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "core/records.h"

namespace zx {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t nanoseconds_per_second = 1000000000;

// The waits have a mutex of their own: SpeedControl.lock is never held
// across a wait. Every wake-up counts up `wakes`, so a wake that comes
// between the stop test and the wait is not lost.
std::mutex pacing_mutex;
std::condition_variable pacing_wake;
uint64_t wakes = 0;
Clock::time_point next_sample_time{};  // run thread only
std::atomic<int64_t> interval_ns{nanoseconds_per_second / paced_samples_per_second};

bool stop_requested_now() { return speed_control.stop_requested.load(std::memory_order_acquire); }

}  // namespace

void restart_pacing() { next_sample_time = Clock::time_point{}; }

void set_pacing_rate(int samples_per_second) {
    interval_ns = samples_per_second > 0 ? nanoseconds_per_second / samples_per_second : 0;
}

void pace_after_sample() {
    const auto sample_interval = std::chrono::nanoseconds(interval_ns.load());
    if (!sim.loop.plotting || sample_interval.count() == 0) return;
    const Clock::time_point now = Clock::now();
    // The schedule restarts after a pause (a dialog, a slow drawing) instead
    // of racing to catch up.
    if (next_sample_time == Clock::time_point{} || next_sample_time + sample_interval < now) {
        next_sample_time = now;
    }
    next_sample_time += sample_interval;

    std::unique_lock<std::mutex> guard(pacing_mutex);
    const uint64_t wakes_seen = wakes;
    guard.unlock();
    if (stop_requested_now()) return;
    guard.lock();
    pacing_wake.wait_until(guard, next_sample_time, [wakes_seen] { return wakes != wakes_seen; });
}

void wake_pacing() {
    {
        std::lock_guard<std::mutex> guard(pacing_mutex);
        ++wakes;
    }
    pacing_wake.notify_all();
}

}  // namespace zx
