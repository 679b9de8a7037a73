// The picture resources, drawn by code the first time they are asked for.
#pragma once

#include <QIcon>
#include <QImage>

namespace zx {

// 122 (the splash, 600 x 400) or 127 (the decorative picture, 100 x 120);
// a null image for any other id. With a size, the picture is drawn for that
// size: its parts keep their places relative to the whole, the round ones
// stay round. Safe from any thread.
QImage picture_resource(int picture_id, QSize size = QSize());

// The program's icon (data/zentrax.svg, compiled in) at the usual sizes,
// for the frame, its windows and the desktop. GUI thread.
QIcon program_icon();

}  // namespace zx
