#include "core/thread_place.h"

namespace zx {

ThreadPlace calling_thread_place() {
    ThreadPlace where;
#if defined(__linux__)
    CPU_ZERO(&where.allowed);
    where.known = sched_getaffinity(0, sizeof where.allowed, &where.allowed) == 0;
    where.calling_cpu = sched_getcpu();
#endif
    return where;
}

void move_to_own_processor(const ThreadPlace& where, int place) {
#if defined(__linux__)
    const int allowed = CPU_COUNT(&where.allowed);
    if (!where.known || where.calling_cpu < 0 || allowed < 2 || place < 1) return;
    int cpus[CPU_SETSIZE];
    int n = 0, calling = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && n < allowed; ++cpu) {
        if (!CPU_ISSET(cpu, &where.allowed)) continue;
        if (cpu == where.calling_cpu) calling = n;
        cpus[n++] = cpu;
    }
    cpu_set_t own;
    CPU_ZERO(&own);
    CPU_SET(cpus[(calling + place) % n], &own);
    if (sched_setaffinity(0, sizeof own, &own) == 0) sched_setaffinity(0, sizeof where.allowed, &where.allowed);
#else
    (void)where;
    (void)place;
#endif
}

}  // namespace zx
