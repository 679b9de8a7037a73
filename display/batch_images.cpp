#include "display/batch_images.h"

#include <filesystem>
#include <system_error>

#include <QApplication>

#include "core/message_text.h"
#include "core/records.h"
#include "display/hooks.h"
#include "display/series_texts.h"
#include "display/sprites.h"
#include "display/plot_windows.h"
#include "platform/services.h"
#include "platform/runtime_folder.h"
#include "platform/window.h"

namespace zx {

namespace {

struct ImageFile {
    PlotWindow window;
    const char* name;
};

// The order of the print.
const ImageFile image_files[] = {
    {PlotWindow::PotentialMap, "md_image1.bmp"},
    {PlotWindow::Positions, "md_image2.bmp"},
    {PlotWindow::MassWeighted, "md_image3.bmp"},
    {PlotWindow::Animation, "md_image4.bmp"},
};

}  // namespace

void open_headless_display() {
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        provide_runtime_folder();
        static int argc = 1;
        static char name[] = "zentrax-batch";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // lives as long as the process
    }
    init_headless_windows();
    build_atom_sprites();
    set_up_positions_window();
    prepare_positions_window();
    install_display_hooks();
}

void begin_headless_series_display() {
    setup_plot_windows();
    write_speed_hint();  // as after the start dialog
    sim.run.display_setup_done = true;
}

bool save_batch_images(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const ImageFile& image : image_files) {
        const int unit = static_cast<int>(image.window);
        const std::string path = (std::filesystem::path(folder) / image.name).string();
        if (!window_exists(unit)) {
            // MassWeighted in the two-atom reactions: no image, and none left
            // over from an earlier series either (only a file, never what a
            // link of that name points to).
            remove_regular_file(path);
            continue;
        }
        set_active_window(unit);
        std::string reason;
        if (!save_image(path.c_str(), 1, 1, 600, 400, &reason)) {
            error = "cannot write " + quoted_for_message(path) + ": " + reason;
            return false;
        }
    }
    set_active_window(static_cast<int>(PlotWindow::PotentialMap));
    return true;
}

}  // namespace zx
