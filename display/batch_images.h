// Drawing a batch series into windows that are never shown, and saving them
// as the print does: md_image1.bmp (PotentialMap), md_image2.bmp (Positions),
// md_image3.bmp (MassWeighted, three-atom cases only), md_image4.bmp
// (Animation), each the rectangle (1, 1) to (600, 400).
#pragma once

#include <string>

#include "display/sprites.h"
#include "display/plot_windows.h"

namespace zx {

struct Simulation;
struct SeriesHooks;

// The display's records of a series drawn without the program: kept by the
// caller, filled by open_headless_display, the context of the hooks.
struct HeadlessDisplay {
    DisplayState display;
    AtomSprites sprites;
};

// Chooses the offscreen platform itself (no display is needed), creates the
// application for the rest of the process, and does the display's part of
// the program's start-up: windows without a frame, the atom sprites, the
// positions window configured and whitened, the display's hooks installed
// in `hooks`, with `records` as their context.
void open_headless_display(SeriesHooks& hooks, HeadlessDisplay& records);

// The window set-up of a series start, as the program does it before the
// start dialog: the plot windows (through the hooks of `s`), then
// display_setup_done.
void begin_headless_series_display(Simulation& s);

// Writes the images into `folder` (created if missing). False with a
// one-line message when a file cannot be written.
bool save_batch_images(const std::string& folder, std::string& error);

}  // namespace zx
