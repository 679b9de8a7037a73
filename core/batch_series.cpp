#include "core/batch_series.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "core/run_cases.h"
#include "core/side_by_side.h"
#include "core/thread_place.h"
#include "core/worker_threads.h"

namespace zx {

namespace {

// One parallel series. The calling thread prepares the trajectories in
// series order (the random draws and the case's changes of energy and mass
// follow one another) and raises `prepared` after each group of them,
// starting the threads between the first groups; every thread takes
// the next jobs in turn, each once it is prepared, integrates them side by
// side (core/side_by_side.h) and marks each finished. The calling thread
// hands the records on in series order as soon as each and all before it
// are finished, each time it takes a job of its own.
struct ParallelSeries {
    std::vector<Simulation> jobs;
    std::vector<TrajectoryRecord> records;
    std::unique_ptr<std::atomic<bool>[]> finished;
    std::atomic<int32_t> prepared{0};
    std::atomic<int32_t> next{0};
    int32_t count = 0;
    int32_t delivered = 0;   // calling thread only
    float time_step = 0.0f;
};

void wait_until_prepared(ParallelSeries& p, int32_t i) {
    for (int32_t ready = p.prepared.load(std::memory_order_acquire); ready <= i;
         ready = p.prepared.load(std::memory_order_acquire))
        p.prepared.wait(ready, std::memory_order_acquire);
}

// A thread's source of jobs: the next one not yet taken, once it is
// prepared; an integrated job is finished and marked so. The calling
// thread also hands on the records finished so far each time it takes a job.
struct JobSource {
    ParallelSeries& p;
    const RecordSink* deliver;   // the calling thread's, null on the others
};

void deliver_in_order(ParallelSeries& p, const RecordSink& deliver, bool wait);

Simulation* take_next_job(void* context) {
    JobSource& source = *static_cast<JobSource*>(context);
    ParallelSeries& p = source.p;
    if (source.deliver) deliver_in_order(p, *source.deliver, false);
    const int32_t i = p.next.fetch_add(1, std::memory_order_relaxed);
    if (i >= p.count) return nullptr;
    wait_until_prepared(p, i);
    return &p.jobs[i];
}

void mark_job_finished(void* context, Simulation& job) {
    ParallelSeries& p = static_cast<JobSource*>(context)->p;
    const size_t i = static_cast<size_t>(&job - p.jobs.data());
    finish_trajectory(job, p.records[i]);
    p.finished[i].store(true, std::memory_order_release);
    p.finished[i].notify_one();
}

// Integrates jobs, several side by side, until every job is taken. Each
// thread passes a speed control of its own, so the threads share no lock.
void integrate_jobs(ParallelSeries& p, const RecordSink* deliver) {
    SpeedControl speed;
    speed.time_step.store(p.time_step, std::memory_order_relaxed);
    JobSource source{p, deliver};
    integrate_side_by_side(speed, TrajectorySource{&source, take_next_job, mark_job_finished});
}

void integrate_until_all_taken(ParallelSeries& p, const ThreadPlace& where, int place) {
    move_to_own_processor(where, place);
    integrate_jobs(p, nullptr);
}

// Hands on the finished records that follow those already handed on; with
// `wait`, all the rest, waiting for each in turn.
void deliver_in_order(ParallelSeries& p, const RecordSink& deliver, bool wait) {
    while (p.delivered < p.count) {
        std::atomic<bool>& done = p.finished[p.delivered];
        if (!done.load(std::memory_order_acquire)) {
            if (!wait) return;
            done.wait(false, std::memory_order_acquire);
            continue;
        }
        if (deliver) deliver(p.records[p.delivered]);
        p.delivered += 1;
    }
}

// A group is about 10 microseconds of preparation, under a tenth of one
// integration: the waiting threads are woken once a group, not once a job,
// since each wake-up costs a system call and, for each waiting thread, a
// trip through the scheduler.
constexpr int32_t prepared_per_wakeup = 64;

void prepare_job(Simulation& s, ParallelSeries& p, int32_t i) {
    start_trajectory(s);
    s.trajectory.line_restart = true;
    p.records[i] = begin_record(s);
    p.jobs[i] = s;
    p.jobs[i].loop.plotting = false;  // no drawing from the worker threads
    p.jobs[i].hooks = nullptr;        // and no hook at all
    s.run.trajectory_index += 1;
}

// Prepares the next group of jobs in series order and hands it to the
// threads; false once every job is prepared. The calling thread alone
// prepares, so it reads `prepared` without ordering.
bool prepare_next_group(Simulation& s, ParallelSeries& p) {
    const int32_t first = p.prepared.load(std::memory_order_relaxed);
    if (first >= p.count) return false;
    const int32_t end = std::min(p.count, first + prepared_per_wakeup);
    for (int32_t i = first; i < end; ++i) prepare_job(s, p, i);
    p.prepared.store(end, std::memory_order_release);
    p.prepared.notify_all();
    return true;
}

}  // namespace

std::vector<TrajectoryRecord> run_series_in_loop(Simulation& s, SpeedControl& speed) {
    std::vector<TrajectoryRecord> records;
    records.reserve(2001);
    run_trajectory_loop(s, speed, nullptr, &records);
    return records;
}

std::vector<TrajectoryRecord> run_series_in_loop(Simulation& s) {
    SpeedControl speed;
    return run_series_in_loop(s, speed);
}

std::vector<TrajectoryRecord> run_series_in_parallel(Simulation& s, int threads, const RecordSink& deliver,
                                                     int* threads_used) {
    SpeedControl series_speed;
    prepare_series(s, s.run.case_code);
    start_series_clock(s, series_speed);

    ParallelSeries p;
    p.count = std::max<int32_t>(s.run.trajectory_count, 0);
    p.jobs.resize(p.count);
    p.records.resize(p.count);
    p.finished = std::make_unique<std::atomic<bool>[]>(p.count);
    p.time_step = s.loop.initial_time_step;

    // A thread takes tens of microseconds to start: the first jobs are ready
    // before the first thread starts, and a group more after each start, so
    // that every thread finds work at once.
    prepare_next_group(s, p);
    const int helpers = std::max(0, std::min(threads, p.count) - 1);
    std::vector<std::thread> workers;
    workers.reserve(helpers);
    const ThreadPlace where = calling_thread_place();
    // A thread the system refuses (ulimit -u) ends the starting: the jobs go
    // to the threads made, the calling thread among them.
    for (int i = 0; i < helpers; ++i) {
        if (!start_worker_thread(workers, [&p, &where, i] { integrate_until_all_taken(p, where, i + 1); })) break;
        prepare_next_group(s, p);
    }
    if (threads_used != nullptr) *threads_used = static_cast<int>(workers.size()) + 1;
    while (prepare_next_group(s, p)) {
    }
    integrate_jobs(p, &deliver);
    deliver_in_order(p, deliver, true);
    for (std::thread& w : workers) w.join();

    // The last trajectory's final state stays, as after the loop.
    if (p.count > 0) s.trajectory = p.jobs[p.count - 1].trajectory;
    for (const TrajectoryRecord& r : p.records)
        if (r.reactive) s.run.reactive_count = static_cast<float>(s.run.reactive_count + 1.0);
    return std::move(p.records);
}

}  // namespace zx
