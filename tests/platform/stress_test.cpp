// The run thread draws while the GUI thread repaints the windows; run this
// under the thread sanitizer (ZENTRAX_SANITIZE=thread) to check the locking.
#include <atomic>
#include <thread>

#include <QApplication>
#include <QMdiSubWindow>

#include "platform/gui_thread.h"
#include "platform/inspection.h"
#include "tests/platform/fixture.h"

namespace zx::test {
namespace {

TEST(Stress, RunThreadDrawsAMillionPrimitivesWhileTheWindowsRepaint) {
    open_frame();
    open_window(11, "Animation");
    std::vector<uint8_t> sprite = make_bmp8({{1, 2, 3}, {3, 2, 1}, {1, 1, 1}}, {0x000044, 0xFF0000, 0x00FF00, 0x0000FF});
    std::atomic<bool> done{false};
    constexpr int primitives = 1000000;
    std::thread run([&] {
        // Steps of ten give 100,000 passes, and each pass makes eleven drawing or setting calls.
        for (int i = 0; i < primitives; i += 10) {
            // Passes alternate between the windows: i = 0 draws in 6, i = 10 in 11, i = 20 in 6
            // again.
            int unit = (i / 10) % 2 == 0 ? 6 : 11;
            set_active_window(unit);
            set_colour_index(i % 14);
            move_to(i % 700, (i / 7) % 450);
            line_to(i % 700 + 5, (i / 7) % 450 + 3);
            line_to(i % 700 + 9, (i / 7) % 450 - 2);
            fill_rectangle(i % 300, 10, i % 300 + 4, 14);
            put_image(i % 500, 200, sprite.data(), sprite.size());
            set_text_position(1 + (i / 10) % 20, 1 + (i / 100) % 60);
            output_text("Trajectory", 1);
            flood_fill_rgb(-1, -1, 0);
            set_background_rgb(0xEEEEEE);
            // True for ten passes, at i = 0, 100000 and so on up to 900000, so window 33 comes and
            // goes while the others are being drawn.
            if (i % 100000 == 0) {   // window management from the run thread
                open_window(33, "Information about the cases");
                set_window_geometry(33, WindowState::place, 9, 10, 6, 82);
                close_window(33);
            }
        }
        done = true;
    });
    // This thread keeps handling events until the last call has returned, and joins only then.
    // Grabbing forces a full repaint, and the two reads below look at canvas and text while they
    // change. The children are looked up afresh each round because window 33 may have appeared or
    // gone.
    while (!done.load()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        for (QMdiSubWindow* child : frame_widget()->findChildren<QMdiSubWindow*>()) child->grab();
        (void)canvas_pixel(6, 3, 3);
        (void)text_row(11, 2);
    }
    run.join();
    EXPECT_NE(canvas_checksum(6), 0u);
    close_frame();
}

}  // namespace
}  // namespace zx::test
