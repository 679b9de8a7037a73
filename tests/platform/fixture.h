// Shared by the platform tests: fresh headless windows, unit 6 active and
// cleared to black.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/bmp.h"
#include "platform/inspection.h"
#include "platform/window.h"

namespace zx::test {

class Canvases : public ::testing::Test {
protected:
    void SetUp() override {
        init_headless_windows();
        set_active_window(6);
        set_background_rgb(0x000000);
        clear_window();
    }
};

// Pixels of `colour` in the rectangle [x0, x1] x [y0, y1] of unit 6.
inline int count_colour(Rgb colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += canvas_pixel(6, x, y) == colour ? 1 : 0;
    return n;
}

// An 8-bit BMP file in memory: `rows` top row first, indices into `table`.
inline std::vector<uint8_t> make_bmp8(const std::vector<std::vector<uint8_t>>& rows,
                                      const std::vector<Rgb>& table) {
    const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
    std::vector<uint8_t> indices;
    for (const std::vector<uint8_t>& row : rows) indices.insert(indices.end(), row.begin(), row.end());
    return encode_bmp8(indices.data(), width, height, table.data(), static_cast<int>(table.size()));
}

}  // namespace zx::test
