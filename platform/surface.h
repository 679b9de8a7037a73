// The platform's own record of one child window: its off-screen surface and
// everything drawing and text need. Internal to the windowing layer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QImage>

#include "platform/window.h"

namespace zx {

constexpr int minimum_surface_width = 1024;
constexpr int minimum_surface_height = 768;
constexpr int default_colours = 256;

struct Surface {
    std::mutex mutex;             // guards everything below but unit
    int unit = 0;
    std::string title;

    QImage image;                 // RGB32, written only through `pixels`
    uint32_t* pixels = nullptr;   // first pixel of the image
    int width = 0;
    int height = 0;
    int stride = 0;               // pixels per row

    Rgb palette[256] = {};
    int colours = default_colours;
    Rgb background = 0x000000;
    Rgb colour_rgb = 0xFFFFFF;    // used when colour_index < 0
    int colour_index = 15;        // palette index, resolved when drawing; -1: colour_rgb
    Rgb text_rgb = 0xFFFFFF;      // used when text_index < 0
    int text_index = 15;          // -1: text_rgb. Both start at the palette's last standard colour (white until the palette is remapped)

    int x = 0;                    // graphics position
    int y = 0;
    int text_row = 1;             // text cursor, from 1
    int text_column = 1;
    int cell_width = 8;
    int cell_height = 16;

    int text_rows = 0;            // the text grid
    int text_columns = 0;
    std::vector<char> grid_chars;
    std::vector<Rgb> grid_foreground;
    std::vector<Rgb> grid_background;

    // Geometry last asked for, in cells (column, row, height, width).
    int place[4] = {0, 0, 0, 0};
    WindowState state = WindowState::place;

    std::vector<uint8_t> fill_marks;   // flood-fill scratch, reused
    std::atomic<bool> dirty{true};     // changed since the last repaint
};

using SurfacePtr = std::shared_ptr<Surface>;

// ---- the registry of windows (surface_registry.cpp) ----------------------

// Unit 0 and unit 6 are the same window.
int canonical_unit(int unit);
SurfacePtr find_surface(int unit);
SurfacePtr active_surface();
// Creates the surface of a unit (screen-sized, default palette and colours).
SurfacePtr create_surface(int unit, const std::string& title);
void remove_surface(int unit);
void set_active_surface(const SurfacePtr& s);
std::vector<SurfacePtr> all_surfaces();
void clear_registry();
// The size every surface gets: the screen, never smaller than 1024 x 768.
void screen_surface_size(int& width, int& height);

// Resets a surface to `width` x `height` pixels, the grid to what fits.
void resize_surface(Surface& s, int width, int height, int text_rows, int text_columns);
void reset_text_grid(Surface& s, int rows, int columns);
void fill_default_palette(Rgb palette[256]);

// ---- drawing helpers used by several files --------------------------------

inline Rgb resolve_colour(const Surface& s, int index, Rgb rgb) {
    return index >= 0 ? s.palette[index & 0xFF] : rgb;
}
inline void put_pixel(Surface& s, int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < s.width && y < s.height)
        s.pixels[static_cast<size_t>(y) * s.stride + x] = 0xFF000000u | c;
}
inline Rgb get_pixel(const Surface& s, int x, int y) {
    return s.pixels[static_cast<size_t>(y) * s.stride + x] & 0xFFFFFFu;
}

// Runs `work` on the active window under its mutex and marks it changed.
// Holds the run thread first while the program is paused.
template <class Work>
void with_active_surface(Work&& work);

// Pause (State menu): drawing calls wait here while paused.
void wait_while_paused();
void set_paused(bool paused);
bool is_paused();

template <class Work>
void with_active_surface(Work&& work) {
    wait_while_paused();
    SurfacePtr s = active_surface();
    if (!s) return;
    std::lock_guard<std::mutex> lock(s->mutex);
    work(*s);
    s->dirty.store(true, std::memory_order_release);
}

// ---- frame hooks (frame.cpp); do nothing when headless ----------------------

ExitBehaviour current_exit_behaviour();

bool frame_exists();
void frame_open_view(const SurfacePtr& s);
void frame_close_view(int unit);
void frame_update_view(const SurfacePtr& s);   // size or title changed
void frame_place_view(const SurfacePtr& s);
void frame_focus_view(int unit);
void frame_place_frame(WindowState state, int x, int y, int height, int width);

// ---- the text font (text_font.cpp) ----------------------------------------

// Builds the glyphs of both cell sizes; call on the GUI thread at start-up.
void prepare_text_font();
// Coverage mask of one character in a cell (cell_width x cell_height bytes,
// 0 or 1), or null when the cell size has no font.
const uint8_t* glyph_mask(int cell_width, int cell_height, unsigned char c);

}  // namespace zx
