// The frame window (being built): for now the surfaces run without a frame.
#include <QApplication>
#include <thread>

#include "platform/gui_thread.h"
#include "platform/frame_commands.h"
#include "platform/surface.h"

namespace zx {

QWidget* frame_widget() { return nullptr; }
bool frame_exists() { return false; }
void frame_open_view(const SurfacePtr&) {}
void frame_close_view(int) {}
void frame_update_view(const SurfacePtr&) {}
void frame_place_view(const SurfacePtr&) {}
void frame_focus_view(int) {}
void frame_place_frame(WindowState, int, int, int, int) {}
void print_active_window() {}
void save_active_window() {}
void select_for_copy(CopyWhat) {}
void copy_active_window() {}
void set_size_to_fit(bool) {}
void set_full_screen(bool) {}
void cascade_windows() {}
void tile_windows() {}
void arrange_icons() {}
void set_status_bar_shown(bool) {}
void show_pause_state(bool) {}
void show_platform_about() {}
void set_frame_input_enabled(bool) {}

int run_frame(int argc, char** argv, void (*run_program)()) {
    QApplication app(argc, argv);
    init_headless_windows();
    std::thread run([run_program] {
        run_program();
        QMetaObject::invokeMethod(qApp, [] { qApp->exit(0); }, Qt::QueuedConnection);
    });
    int status = app.exec();
    run.join();
    return status;
}

}  // namespace zx
