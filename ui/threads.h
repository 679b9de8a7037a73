// Which of the program's two threads a procedure belongs to: the window
// thread (the frame's event loop, the menu commands, Run Parameters) or the
// run thread (run_program with its dialogs and the hooks of the run loop).
// With ZENTRAX_THREAD_CHECKS (debug builds and the sanitizer builds) such a
// procedure checks on entry that it runs on its thread, and ends the program
// with a line naming it when it does not; otherwise the checks are nothing.
#pragma once

namespace zx {

#if defined(ZENTRAX_THREAD_CHECKS)
void require_window_thread(const char* procedure);
void require_run_thread(const char* procedure);
#else
inline void require_window_thread(const char*) {}
inline void require_run_thread(const char*) {}
#endif

}  // namespace zx
