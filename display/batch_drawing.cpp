// The entry point of libzentrax-batch-drawing.so (display/batch_drawing.h).
#include "display/batch_drawing.h"

#include "display/batch_images.h"
#include "display/scan_plot.h"
#include "platform/program_identity.h"
#include "resources/program_resources.h"

namespace {

// The windows are the program's, with its name and its file names.
void open_display(zx::SeriesHooks& hooks, zx::HeadlessDisplay& records) {
    zx::register_program_resources();
    zx::open_headless_display(hooks, records);
}

// A plot alone has no program's windows: the files it writes in passing
// (".zentrax-batch-....part") are named after the command.
bool save_plot(const zx::ScanPlotData& plot, const std::string& path, std::string& error) {
    if (zx::program_identity().file_stem == zx::ProgramIdentity{}.file_stem) {
        zx::ProgramIdentity command;
        command.name = "zentrax-batch";
        command.file_stem = "zentrax-batch";
        zx::set_program_identity(command);
    }
    return zx::save_scan_plot(plot, path, error);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const zx::BatchDrawing* zentrax_batch_drawing() {
    static const zx::BatchDrawing drawing{zx::batch_drawing_version, open_display,
                                          zx::begin_headless_series_display, zx::save_batch_images,
                                          save_plot};
    return &drawing;
}
