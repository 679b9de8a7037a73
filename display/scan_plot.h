// Drawing a scan's excitation or opacity function into an SVG or PNG file.
// The one entry point of the library zentrax_scan_plot.
#pragma once

#include <string>

#include "core/scan.h"

namespace zx {

// Draws `plot` (points with their interval as error bars, a legend entry
// per curve, labelled axes) into `path`, as SVG when it ends in .svg and
// as PNG otherwise. Makes a headless application for itself when the
// process has none. False with a one-line message when the file cannot be
// written.
bool save_scan_plot(const ScanPlotData& plot, const std::string& path, std::string& error);

}  // namespace zx
