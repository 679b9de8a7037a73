// Colours, palette, lines, rectangles and flood fill on the active window.
// Everything is written straight into the canvas's pixels so that the
// result is exact to the pixel.
#include <algorithm>
#include <cstdlib>

#include "platform/canvas.h"

namespace zx {

void remap_palette(const Rgb colours[256]) {
    with_active_canvas([&](Canvas& s) {
        if (s.colours <= 20) return;   // a window of few colours keeps its own
        for (int i = 0; i < 256; ++i) s.palette[i] = colours[i] & 0xFFFFFFu;
    });
}

void set_background_rgb(Rgb colour) {
    with_active_canvas([&](Canvas& s) { s.background = colour & 0xFFFFFFu; });
}

void clear_window() {
    with_active_canvas([&](Canvas& s) {
        uint32_t value = 0xFF000000u | s.background;
        for (int row = 0; row < s.height; ++row)
            std::fill_n(s.pixels + static_cast<size_t>(row) * s.stride, s.width, value);
        std::fill(s.grid_chars.begin(), s.grid_chars.end(), ' ');
        std::fill(s.grid_background.begin(), s.grid_background.end(), s.background);
        s.text_row = 1;
        s.text_column = 1;
        mark_all_changed(s);
    });
}

void set_colour_rgb(Rgb colour) {
    with_active_canvas([&](Canvas& s) {
        s.colour_rgb = colour & 0xFFFFFFu;
        s.colour_index = -1;
    });
}

void set_colour_index(int index) {
    if (index < 0 || index > 255) return;
    with_active_canvas([&](Canvas& s) { s.colour_index = index; });
}

bool set_text_colour_index(int index) {
    if (index < 0 || index > 31) return false;
    with_active_canvas([&](Canvas& s) { s.text_index = index % 16; });
    return true;
}

void set_text_colour_rgb(Rgb colour) {
    with_active_canvas([&](Canvas& s) {
        s.text_rgb = colour & 0xFFFFFFu;
        s.text_index = -1;
    });
}

void move_to(int x, int y) {
    with_active_canvas([&](Canvas& s) {
        s.x = x;
        s.y = y;
    });
}

namespace {

// Integer Bresenham from (x0, y0) to (x1, y1), both ends set.
void draw_line(Canvas& s, int x0, int y0, int x1, int y1, Rgb c) {
    // A line wholly on one side of the canvas sets nothing.
    if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= s.width && x1 >= s.width) ||
        (y0 >= s.height && y1 >= s.height))
        return;
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        put_pixel(s, x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

}  // namespace

void line_to(int x, int y) {
    with_active_canvas([&](Canvas& s) {
        draw_line(s, s.x, s.y, x, y, resolve_colour(s, s.colour_index, s.colour_rgb));
        mark_changed(s, std::min(s.x, x), std::min(s.y, y), std::max(s.x, x) + 1, std::max(s.y, y) + 1);
        redraw_text_over(s, std::min(s.x, x), std::min(s.y, y), std::max(s.x, x) + 1, std::max(s.y, y) + 1);
        s.x = x;
        s.y = y;
    });
}

void fill_rectangle(int x1, int y1, int x2, int y2) {
    with_active_canvas([&](Canvas& s) {
        int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), s.width - 1);
        int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), s.height - 1);
        if (left > right || top > bottom) return;
        uint32_t value = 0xFF000000u | resolve_colour(s, s.colour_index, s.colour_rgb);
        for (int row = top; row <= bottom; ++row)
            std::fill(s.pixels + static_cast<size_t>(row) * s.stride + left,
                      s.pixels + static_cast<size_t>(row) * s.stride + right + 1, value);
        mark_changed(s, left, top, right + 1, bottom + 1);
    });
}

namespace {

struct Span { int left, right, y; };

// Scanline fill: every pixel 4-connected to the seed that is not of the
// border colour takes the fill colour. The marks keep a pixel from being
// visited twice, so a fill colour already present inside does not stop it.
void flood_fill(Canvas& s, int x, int y, Rgb border, Rgb colour) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
    if (get_pixel(s, x, y) == border) return;
    size_t count = static_cast<size_t>(s.width) * s.height;
    s.fill_marks.assign(count, 0);
    auto open = [&](int px, int py) {
        size_t at = static_cast<size_t>(py) * s.width + px;
        return s.fill_marks[at] == 0 && get_pixel(s, px, py) != border;
    };
    uint32_t value = 0xFF000000u | colour;
    std::vector<Span> stack;
    stack.push_back({x, x, y});
    while (!stack.empty()) {
        Span span = stack.back();
        stack.pop_back();
        int py = span.y;
        // Each span entry is a seed range on row py; grow every run it touches.
        for (int px = span.left; px <= span.right; ++px) {
            if (!open(px, py)) continue;
            int left = px, right = px;
            while (left > 0 && open(left - 1, py)) --left;
            while (right < s.width - 1 && open(right + 1, py)) ++right;
            size_t row = static_cast<size_t>(py) * s.width;
            std::fill(s.fill_marks.begin() + row + left, s.fill_marks.begin() + row + right + 1, 1);
            std::fill(s.pixels + static_cast<size_t>(py) * s.stride + left,
                      s.pixels + static_cast<size_t>(py) * s.stride + right + 1, value);
            mark_changed(s, left, py, right + 1, py + 1);
            if (py > 0) stack.push_back({left, right, py - 1});
            if (py < s.height - 1) stack.push_back({left, right, py + 1});
            px = right;
        }
    }
}

}  // namespace

void flood_fill_rgb(int x, int y, Rgb border) {
    with_active_canvas([&](Canvas& s) {
        flood_fill(s, x, y, border & 0xFFFFFFu, resolve_colour(s, s.colour_index, s.colour_rgb));
    });
}

}  // namespace zx
