// Reading a window's canvas back, for tests and tools.
#include "platform/inspection.h"
#include "platform/canvas.h"

#include <mutex>

namespace zx {

// Each reader finds the canvas through the registry, then holds the canvas's own mutex while it
// reads; the shared pointer keeps the canvas alive if its window is removed meanwhile. An unknown
// unit gives 0 or an empty string, so a 0 from here can also be a black pixel.
Rgb canvas_pixel(int unit, int x, int y) {
    CanvasPtr s = find_canvas(unit);
    if (!s) return 0;
    std::lock_guard<std::mutex> lock(s->mutex);
    if (x < 0 || y < 0 || x >= s->width || y >= s->height) return 0;
    return get_pixel(*s, x, y);
}

int canvas_width(int unit) {
    CanvasPtr s = find_canvas(unit);
    if (!s) return 0;
    std::lock_guard<std::mutex> lock(s->mutex);
    return s->width;
}

int canvas_height(int unit) {
    CanvasPtr s = find_canvas(unit);
    if (!s) return 0;
    std::lock_guard<std::mutex> lock(s->mutex);
    return s->height;
}

// Only colours in row order count, without the top byte or row padding. The size is not mixed in,
// so a 2 x 3 and a 3 x 2 canvas with the same pixel sequence match.
uint64_t canvas_checksum(int unit) {
    CanvasPtr s = find_canvas(unit);
    if (!s) return 0;
    std::lock_guard<std::mutex> lock(s->mutex);
    uint64_t hash = 1469598103934665603ull;   // FNV-1a over the pixels
    for (int row = 0; row < s->height; ++row)
        for (int col = 0; col < s->width; ++col) {
            hash ^= get_pixel(*s, col, row);
            hash *= 1099511628211ull;
        }
    return hash;
}

std::string text_row(int unit, int row) {
    CanvasPtr s = find_canvas(unit);
    if (!s) return {};
    std::lock_guard<std::mutex> lock(s->mutex);
    if (row < 1 || row > s->text_rows) return {};
    // Row 1 starts at cell 0; trailing blanks are kept.
    return std::string(s->grid_chars.data() + size_t(row - 1) * s->text_columns, size_t(s->text_columns));
}

}  // namespace zx
