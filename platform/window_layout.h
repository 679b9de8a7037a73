// Where the Tile arrangement puts the frame's windows: in columns side by
// side, each window as large as its share of the document area, none over
// another. Plain geometry, for the frame and for tests.
#pragma once

#include <vector>

#include <QRect>
#include <QSize>

namespace zx {

// Each column lists the outer sizes (caption and border included) its
// windows want, top to bottom. The columns share the area's width, and the
// windows of a column its height, in proportion to what they want: more
// room than wanted makes them larger, less makes them smaller. The result
// has the columns' rectangles in the same order, all inside `area`.
std::vector<std::vector<QRect>> tile_columns(const QRect& area, const std::vector<std::vector<QSize>>& wanted);

// How much of what it wants the tile gives the window that gets the least,
// in either direction (1 or more: every window has all it wants).
double tile_share(const std::vector<std::vector<QRect>>& tiled, const std::vector<std::vector<QSize>>& wanted);

// The tile is the frame's first arrangement where every plot window gets
// at least this share of its size in each direction.
constexpr double least_tile_share = 0.9;

}  // namespace zx
