// The picture resources, drawn by code the first time they are asked for.
#pragma once

#include <QImage>

namespace zx {

// 122 (the splash, 600 x 400) or 127 (the decorative picture, 100 x 120);
// a null image for any other id. With a size, the picture is drawn for that
// size: its parts keep their places relative to the whole, the round ones
// stay round. Safe from any thread.
QImage picture_resource(int picture_id, QSize size = QSize());

}  // namespace zx
