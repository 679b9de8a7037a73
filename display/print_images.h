// The plot windows as "Print The Screens" saves them, shared by the print
// and by zentrax-batch's pictures, so that both write the same files.
#pragma once

#include <string>

#include "display/plot_windows.h"

namespace zx {

struct PrintImage {
    int unit;               // the window
    const char* file_name;  // its picture
    const char* page_name;  // its page when printed to a file
    const char* title;      // the heading of its page
};

// The four windows in the order they are saved and printed; the two-atom
// reactions have no mass-weighted window and so no md_image3.
inline constexpr PrintImage print_images[4] = {
    {static_cast<int>(PlotWindow::PotentialMap), "md_image1.bmp", "md_image1.pdf", "Plot On Potential Surface"},
    {static_cast<int>(PlotWindow::Positions), "md_image2.bmp", "md_image2.pdf", "Positions vs time"},
    {static_cast<int>(PlotWindow::MassWeighted), "md_image3.bmp", "md_image3.pdf",
     "Plot On Mass Weighted Potential Surface"},
    {static_cast<int>(PlotWindow::Animation), "md_image4.bmp", "md_image4.pdf", "Animation"},
};

// Saves the printed part of the active window, the rectangle (1, 1) to
// (600, 400), as a BMP file; false (with the reason, when asked) if it
// cannot be written.
bool save_print_image(const std::string& path, std::string* reason = nullptr);

}  // namespace zx
