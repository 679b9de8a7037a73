#include "display/batch_images.h"

#include <filesystem>
#include <system_error>

#include "core/message_text.h"
#include "core/records.h"
#include "display/display_hooks.h"
#include "display/print_images.h"
#include "display/series_texts.h"
#include "display/sprites.h"
#include "display/plot_windows.h"
#include "platform/headless_application.h"
#include "platform/services.h"
#include "platform/window.h"

namespace zx {

void open_headless_display(SeriesHooks& hooks, HeadlessDisplay& records) {
    start_headless_application();
    display_state_defaults(records.display);
    init_headless_windows();
    build_atom_sprites(records.sprites);
    set_up_positions_window(records.display);
    prepare_positions_window();
    hooks.context = &records;
    install_display_hooks<HeadlessDisplay>(hooks);
}

void begin_headless_series_display(Simulation& s) {
    call_hook(s, &SeriesHooks::setup_plot_windows);
    write_speed_hint();  // as after the start dialog
    s.run.display_setup_done = true;
}

bool save_batch_images(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const PrintImage& image : print_images) {
        const int unit = image.unit;
        const std::string path = (std::filesystem::path(folder) / image.file_name).string();
        if (!window_exists(unit)) {
            // MassWeighted in the two-atom reactions: no image, and none left
            // over from an earlier series either (only a file, never what a
            // link of that name points to).
            remove_regular_file(path);
            continue;
        }
        set_active_window(unit);
        std::string reason;
        if (!save_print_image(path, &reason)) {
            error = "cannot write " + quoted_for_message(path) + ": " + reason;
            return false;
        }
    }
    set_active_window(static_cast<int>(PlotWindow::PotentialMap));
    return true;
}

}  // namespace zx
