#include "platform/window_layout.h"

#include <algorithm>

namespace zx {

namespace {

// Splits `length` into parts in proportion to `weights`; the parts add up
// to `length` exactly (the last takes what rounding leaves).
std::vector<int> shares(int length, const std::vector<int>& weights) {
    long total = 0;
    for (int w : weights) total += std::max(w, 1);
    std::vector<int> parts;
    int given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const int part = i + 1 == weights.size() ? length - given
                                                 : static_cast<int>(long(length) * std::max(weights[i], 1) / total);
        parts.push_back(std::max(part, 1));
        given += part;
    }
    return parts;
}

}  // namespace

std::vector<std::vector<QRect>> tile_columns(const QRect& area, const std::vector<std::vector<QSize>>& wanted) {
    std::vector<std::vector<QRect>> tiled;
    std::vector<int> widths;
    for (const auto& column : wanted) {
        int widest = 1;
        for (const QSize& size : column) widest = std::max(widest, size.width());
        widths.push_back(widest);
    }
    const std::vector<int> column_widths = shares(area.width(), widths);
    int x = area.left();
    for (size_t c = 0; c < wanted.size(); ++c) {
        std::vector<int> heights;
        for (const QSize& size : wanted[c]) heights.push_back(size.height());
        const std::vector<int> window_heights = shares(area.height(), heights);
        std::vector<QRect> column;
        int y = area.top();
        for (int height : window_heights) {
            column.emplace_back(x, y, column_widths[c], height);
            y += height;
        }
        tiled.push_back(column);
        x += column_widths[c];
    }
    return tiled;
}

double tile_share(const std::vector<std::vector<QRect>>& tiled, const std::vector<std::vector<QSize>>& wanted) {
    double least = 1e9;
    for (size_t c = 0; c < wanted.size() && c < tiled.size(); ++c)
        for (size_t w = 0; w < wanted[c].size() && w < tiled[c].size(); ++w) {
            least = std::min(least, double(tiled[c][w].width()) / std::max(wanted[c][w].width(), 1));
            least = std::min(least, double(tiled[c][w].height()) / std::max(wanted[c][w].height(), 1));
        }
    return least;
}

}  // namespace zx
