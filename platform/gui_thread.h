// Carrying work over to the GUI (window) thread.
#pragma once

#include <functional>

class QWidget;

namespace zx {

// True on the thread that runs the Qt event loop.
bool on_gui_thread();
// Runs `work` on the GUI thread and waits for it; runs it at once when
// called on the GUI thread. Never call it while holding a lock that the GUI
// thread may take.
void run_on_gui_thread(const std::function<void()>& work);
// The frame window, or null when the windows run headless.
QWidget* frame_widget();

}  // namespace zx
