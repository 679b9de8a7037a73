#include "platform/gui_thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace zx {

namespace {

// Work handed to the GUI thread goes through a queue of our own, guarded by
// a std::mutex, so that the hand-over and the completion are ordered for
// every tool that checks threads, not only inside Qt's event queue.
struct Handover {
    const std::function<void()>* work;
    bool done = false;
};

std::mutex handover_mutex;
std::condition_variable handover_done;
std::deque<Handover*> handovers;

void run_handovers() {
    for (;;) {
        Handover* next = nullptr;
        {
            std::lock_guard<std::mutex> lock(handover_mutex);
            if (handovers.empty()) return;
            next = handovers.front();
            handovers.pop_front();
        }
        (*next->work)();
        {
            std::lock_guard<std::mutex> lock(handover_mutex);
            next->done = true;
        }
        handover_done.notify_all();
    }
}

}  // namespace

bool on_gui_thread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void run_on_gui_thread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || on_gui_thread()) {
        work();
        return;
    }
    Handover handover{&work};
    {
        std::lock_guard<std::mutex> lock(handover_mutex);
        handovers.push_back(&handover);
    }
    QMetaObject::invokeMethod(app, [] { run_handovers(); }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(handover_mutex);
    handover_done.wait(lock, [&handover] { return handover.done; });
}

}  // namespace zx
