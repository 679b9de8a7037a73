// The drawing half of zentrax-batch. The command itself links the physics
// alone and starts as fast as a plain C program; when a run asks for
// pictures (--images, a scan's --plot) it loads this half at run time: the
// shared library libzentrax-batch-drawing.so, the display, the windowing
// layer and Qt, found beside the command (the build tree) or in
// lib/zentrax of the prefix it is installed in. This header is all that
// the two halves share; the library's display code works on the command's
// own records, handed to it: the hooks to fill and the Simulation to draw.
#pragma once

#include <string>

#include "core/scan.h"
#include "display/batch_images.h"

namespace zx {

struct BatchDrawing {
    int version;   // batch_drawing_version of the library
    // See display/batch_images.h.
    void (*open_headless_display)(SeriesHooks& hooks, HeadlessDisplay& records);
    void (*begin_headless_series_display)(Simulation& s);
    bool (*save_batch_images)(const std::string& folder, std::string& error);
    // See display/scan_plot.h.
    bool (*save_scan_plot)(const ScanPlotData& plot, const std::string& path, std::string& error);
};

// Changes whenever BatchDrawing does: a library of another version is refused.
constexpr int batch_drawing_version = 2;
constexpr const char batch_drawing_library[] = "libzentrax-batch-drawing.so";
constexpr const char batch_drawing_entry[] = "zentrax_batch_drawing";

// In zentrax-batch (app/batch_drawing_loader.cpp): the library's procedures,
// loaded on the first call; null with a one-line message in `error` when
// the library cannot be found or loaded.
const BatchDrawing* load_batch_drawing(std::string& error);

}  // namespace zx

// The library's one exported entry point.
extern "C" const zx::BatchDrawing* zentrax_batch_drawing();
