// Shared by the platform tests: fresh headless windows, unit 6 active and
// cleared to black.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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
    int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
    int stride = (width + 3) / 4 * 4;
    uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(table.size());
    uint32_t size = offset + static_cast<uint32_t>(stride * height);
    std::vector<uint8_t> b;
    auto u16 = [&](uint32_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    b.push_back('B'); b.push_back('M'); u32(size); u32(0); u32(offset);
    u32(40); u32(uint32_t(width)); u32(uint32_t(height)); u16(1); u16(8); u32(0);
    u32(uint32_t(stride * height)); u32(2835); u32(2835); u32(uint32_t(table.size())); u32(0);
    for (Rgb c : table) { b.push_back(uint8_t(c)); b.push_back(uint8_t(c >> 8)); b.push_back(uint8_t(c >> 16)); b.push_back(0); }
    for (int r = height - 1; r >= 0; --r) {   // bottom row first
        for (int x = 0; x < width; ++x) b.push_back(rows[size_t(r)][size_t(x)]);
        for (int x = width; x < stride; ++x) b.push_back(0);
    }
    return b;
}

}  // namespace zx::test
