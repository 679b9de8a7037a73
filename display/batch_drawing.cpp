// The entry point of libzentrax-batch-drawing.so (display/batch_drawing.h).
#include "display/batch_drawing.h"

#include "display/batch_images.h"
#include "display/scan_plot.h"
#include "resources/program_resources.h"

namespace {

// The windows are the program's, with its name and its file names.
void open_display(zx::SeriesHooks& hooks, zx::HeadlessDisplay& records) {
    zx::register_program_resources();
    zx::open_headless_display(hooks, records);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const zx::BatchDrawing* zentrax_batch_drawing() {
    static const zx::BatchDrawing drawing{zx::batch_drawing_version, open_display,
                                          zx::begin_headless_series_display, zx::save_batch_images,
                                          zx::save_scan_plot};
    return &drawing;
}
