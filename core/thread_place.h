// Where the worker threads of a parallel series or scan start.
//
// Linux starts a new thread on the processor of the thread that made it,
// where it takes its maker's place; when the other processors are idle the
// two are parted only at the next balancing tick, milliseconds later (4 ms
// on the machines measured), and meanwhile the maker and the threads it
// has made wait in turn. So each worker first moves itself to a processor
// of its own among those the process may use, and at once lets the
// scheduler move it again as it likes. Nothing depends on where a thread
// runs: where the move cannot be made the thread stays where it started.
#pragma once

#if defined(__linux__)
#include <sched.h>
#endif

namespace zx {

// The processors the process may use and the one the calling thread is on.
struct ThreadPlace {
#if defined(__linux__)
    cpu_set_t allowed;
    int calling_cpu = -1;
    bool known = false;
#endif
};

// Taken on the thread that starts the workers, before it starts them.
ThreadPlace calling_thread_place();

// Called first thing on worker number `place` (1, 2, ...): moves it to the
// place-th processor after the calling thread's, counting round the
// processors the process may use, and leaves it free to move again.
void move_to_own_processor(const ThreadPlace& where, int place);

}  // namespace zx
