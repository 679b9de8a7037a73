// Plot positions become pixels by truncation toward zero into 16 bits.
#pragma once

#include <cstdint>

namespace zx {

// Values beyond the 16-bit range (and NaN) are pinned to its ends, which
// lie far outside every canvas, so they are clipped like any other
// off-canvas point instead of wrapping around onto the window.
inline int to_pixel(double v) {
    if (!(v > -32768.0)) return -32768;
    if (v >= 32767.0) return 32767;
    return static_cast<int16_t>(v);
}

}  // namespace zx
