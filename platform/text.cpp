// Text in character cells on the active window. The text grid keeps what was
// written (characters and colours) for Copy and for tests.
#include <algorithm>

#include "platform/surface.h"

namespace zx {

namespace {

void draw_cell(Surface& s, int row, int column, unsigned char c, Rgb foreground) {
    int left = (column - 1) * s.cell_width, top = (row - 1) * s.cell_height;
    int x0 = std::max(left, 0), x1 = std::min(left + s.cell_width, s.width);
    int y0 = std::max(top, 0), y1 = std::min(top + s.cell_height, s.height);
    const uint8_t* mask = glyph_mask(s.cell_width, s.cell_height, c);
    uint32_t ink = 0xFF000000u | foreground, paper = 0xFF000000u | s.background;
    for (int y = y0; y < y1; ++y) {
        uint32_t* line = s.pixels + size_t(y) * s.stride;
        const uint8_t* bits = mask != nullptr ? mask + (y - top) * s.cell_width : nullptr;
        for (int x = x0; x < x1; ++x) line[x] = bits != nullptr && bits[x - left] != 0 ? ink : paper;
    }
}

// Writes one character at the cursor and advances it; a full row continues
// on the next one, and nothing is written below the last row.
void write_character(Surface& s, unsigned char c, Rgb foreground) {
    if (s.text_column > s.text_columns && s.text_columns > 0) {
        s.text_column = 1;
        ++s.text_row;
    }
    int row = s.text_row, column = s.text_column;
    ++s.text_column;
    if (row < 1 || column < 1 || row > s.text_rows || column > s.text_columns) return;
    size_t at = size_t(row - 1) * s.text_columns + size_t(column - 1);
    s.grid_chars[at] = c < 32 ? ' ' : static_cast<char>(c);
    s.grid_foreground[at] = foreground;
    s.grid_background[at] = s.background;
    draw_cell(s, row, column, c, foreground);
}

}  // namespace

void set_text_position(int row, int column) {
    with_active_surface([&](Surface& s) {
        s.text_row = row;
        s.text_column = column;
    });
}

void output_text(const char* text, int n) {
    if (text == nullptr || n <= 0) return;
    with_active_surface([&](Surface& s) {
        Rgb foreground = resolve_colour(s, s.text_index, s.text_rgb);
        for (int i = 0; i < n; ++i) write_character(s, static_cast<unsigned char>(text[i]), foreground);
    });
}

std::string text_row(int unit, int row) {
    SurfacePtr s = find_surface(unit);
    if (!s) return {};
    std::lock_guard<std::mutex> lock(s->mutex);
    if (row < 1 || row > s->text_rows) return {};
    return std::string(s->grid_chars.data() + size_t(row - 1) * s->text_columns, size_t(s->text_columns));
}

}  // namespace zx
