#include "ui/threads.h"

#if defined(ZENTRAX_THREAD_CHECKS)

#include <cstdio>
#include <cstdlib>

#include "platform/gui_thread.h"

namespace zx {

namespace {

[[noreturn]] void wrong_thread(const char* procedure, const char* belongs_to) {
    std::fprintf(stderr, "zentrax: %s belongs to the %s thread and was called on the other one\n", procedure,
                 belongs_to);
    std::abort();
}

}  // namespace

void require_window_thread(const char* procedure) {
    if (!on_gui_thread()) wrong_thread(procedure, "window");
}

void require_run_thread(const char* procedure) {
    if (on_gui_thread()) wrong_thread(procedure, "run");
}

}  // namespace zx

#endif
