#include "ui/pacing.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "core/records.h"

namespace zx {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto sample_interval = std::chrono::nanoseconds(1000000000 / paced_samples_per_second);

// The waits have a mutex of their own: SpeedControl.lock is never held
// across a wait. Every wake-up counts up `wakes`, so a wake that comes
// between the stop test and the wait is not lost.
std::mutex pacing_mutex;
std::condition_variable pacing_wake;
uint64_t wakes = 0;
Clock::time_point next_sample_time{};  // run thread only

bool stop_requested_now() {
    std::lock_guard<std::mutex> guard(speed_control.lock);
    return speed_control.stop_requested;
}

}  // namespace

void restart_pacing() { next_sample_time = Clock::time_point{}; }

void pace_after_sample() {
    if (!sim.loop.plotting) return;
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
