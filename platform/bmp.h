// Reading and writing BMP files. The reader is a pure function of the bytes
// so that it can be tried on damaged and hostile input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zx {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;   // 0xRRGGBB, top row first
};

// Largest image the reader accepts, in pixels per side and in total.
constexpr int bmp_max_side = 16384;
constexpr int64_t bmp_max_pixels = int64_t(1) << 24;

// Uncompressed BMP of 1, 4, 8, 24 or 32 bits per pixel (OS/2 or Windows
// header, rows bottom-up or top-down). False, with `image` untouched, for
// anything else or for any size that does not fit the bytes.
bool decode_bmp(const uint8_t* data, size_t size, DecodedImage& image);

// A 24-bit BMP of `width` x `height` pixels (0xRRGGBB, top row first).
std::vector<uint8_t> encode_bmp24(const uint32_t* pixels, int width, int height);

// Reads a whole file of at most `max_bytes`; false when it cannot or is larger.
bool read_file_bytes(const std::string& path, std::vector<uint8_t>& bytes, size_t max_bytes);

}  // namespace zx
