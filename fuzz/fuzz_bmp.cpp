// The BMP reader behind load_image, on any bytes: it must either refuse them
// or return an image whose pixel count matches its size, within the limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zx::DecodedImage image;
    if (!zx::decode_bmp(data, size, image)) {
        // A refused file leaves the image untouched.
        if (image.width != 0 || image.height != 0 || !image.pixels.empty()) std::abort();
        return 0;
    }
    if (image.width <= 0 || image.height <= 0) std::abort();
    if (image.width > zx::bmp_max_side || image.height > zx::bmp_max_side) std::abort();
    const int64_t pixels = int64_t(image.width) * image.height;
    if (pixels > zx::bmp_max_pixels || image.pixels.size() != size_t(pixels)) std::abort();
    uint32_t all = 0;
    for (uint32_t p : image.pixels) all |= p;
    if (all > 0xFFFFFFu) std::abort();  // colours are 0xRRGGBB
    return 0;
}
