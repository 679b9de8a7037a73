// Reading and writing BMP files: the one reader and the one writer of the
// program, its tools, benchmarks and tests. The reader is a pure function of
// the bytes so that it can be tried on damaged and hostile input. Plain
// standard C++ (library zentrax_bmp, no Qt), so that anything may link it.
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

// The two headers of a Windows BMP file, the file header (14 bytes) and
// the information header (40 bytes), as the fields say; a writer that wants
// a damaged file (a test) sets any of them as it likes.
constexpr uint32_t bmp_headers_size = 54;
struct BmpLayout {
    int32_t width = 0;
    int32_t height = 0;              // positive: the bottom row comes first in the file
    uint16_t bits = 24;              // per pixel
    uint32_t compression = 0;        // 0: none
    uint32_t table_entries = 0;      // colour table entries (4 bytes each) after the headers
    uint32_t colours_used = 0;       // the header's count; 0 means all 2^bits
    uint32_t pixel_bytes = 0;        // the pixel rows, each padded to 4 bytes
    uint32_t pixels_per_metre = 2835;   // 72 dots per inch
};
// Bytes of one pixel row of `width` pixels at `bits` per pixel.
uint64_t bmp_row_bytes(int64_t width, int bits);
// Where the pixel rows start: after the headers and the colour table.
uint32_t bmp_pixel_offset(const BmpLayout& layout);
// Writes the 54 header bytes at `at`; the file is bmp_pixel_offset +
// pixel_bytes long.
void write_bmp_headers(uint8_t* at, const BmpLayout& layout);
// One colour table entry (0xRRGGBB) as the file holds it: blue, green, red, 0.
void write_bmp_table_entry(uint8_t* at, uint32_t colour);

// A 24-bit BMP of `width` x `height` pixels (0xRRGGBB, top row first).
std::vector<uint8_t> encode_bmp24(const uint32_t* pixels, int width, int height);
// An 8-bit BMP of `width` x `height` indices (top row first) into `table`
// (0xRRGGBB, `entries` of them, at most 256), which the header counts.
std::vector<uint8_t> encode_bmp8(const uint8_t* indices, int width, int height, const uint32_t* table, int entries);

// Reads a whole file of at most `max_bytes`; false when it cannot or is larger.
bool read_file_bytes(const std::string& path, std::vector<uint8_t>& bytes, size_t max_bytes);

}  // namespace zx
