/*
 * Converts BMP bytes to 0xRRGGBB pixels and back. decode_bmp reduces both header kinds to one
 * BmpHeader, checks table and rows against the byte count in 64-bit arithmetic, and only then
 * allocates, so the pixel loop needs no further test for the end of the data. The encoders run the
 * other way: start_bmp sizes the buffer and writes headers and table, then row_in finds the place
 * of each row. Both directions take the padded row length from bmp_row_bytes.
 */
#include "platform/bmp.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace zx {

namespace {

// Bytes are combined lowest first, so the result depends neither on the host's byte order nor on
// the alignment of p.
uint32_t u16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t s32(const uint8_t* p) { return static_cast<int32_t>(u32(p)); }

struct BmpHeader {
    uint64_t pixel_offset;
    uint64_t header_size;
    int64_t width;
    int64_t height;      // negative: top row first
    uint32_t bits;
    uint32_t compression;
    uint64_t table_entries;
    uint64_t table_entry_size;  // 3 (OS/2) or 4
};

// The 26 bytes asked for first cover every field of the short header; the other kind is checked
// again before its fields are read. On false, h may be partly filled. The table count left here is
// only an upper limit, which decode_bmp cuts down further.
bool read_header(const uint8_t* data, size_t size, BmpHeader& h) {
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
    h.pixel_offset = u32(data + 10);
    h.header_size = u32(data + 14);
    if (h.header_size == 12) {   // OS/2 core header
        h.width = u16(data + 18);
        h.height = u16(data + 20);
        if (u16(data + 22) != 1) return false;
        h.bits = u16(data + 24);
        h.compression = 0;
        h.table_entry_size = 3;
        h.table_entries = 0;
    } else {
        // At least 40 header bytes must be present, because the last field read below ends at byte
        // 50 of the file.
        if (h.header_size < 40 || h.header_size > 1024 || 14 + h.header_size > size) return false;
        h.width = s32(data + 18);
        h.height = s32(data + 22);
        if (u16(data + 26) != 1) return false;
        h.bits = u16(data + 28);
        h.compression = u32(data + 30);
        h.table_entries = u32(data + 46);
        h.table_entry_size = 4;
    }
    if (h.compression != 0) return false;
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24 && h.bits != 32) return false;
    // A count of 0 or one too large for the depth means the full table: at 4 bits, both 0 and 200
    // become 16.
    if (h.bits <= 8 && (h.table_entries == 0 || h.table_entries > (1u << h.bits)))
        h.table_entries = 1u << h.bits;
    // Deeper pixels hold their colours themselves, so a table count in the header is dropped and
    // no table is read.
    if (h.bits > 8) h.table_entries = 0;
    return true;
}

}  // namespace

bool decode_bmp(const uint8_t* data, size_t size, DecodedImage& image) {
    if (data == nullptr) return false;
    BmpHeader h{};
    if (!read_header(data, size, h)) return false;
    int64_t width = h.width;
    // In 64 bits even a height of -2147483648 can be negated without overflow.
    int64_t height = h.height < 0 ? -h.height : h.height;
    bool top_down = h.height < 0;
    if (width <= 0 || height <= 0 || width > bmp_max_side || height > bmp_max_side) return false;
    if (width * height > bmp_max_pixels) return false;

    uint64_t table_offset = 14 + h.header_size;
    // Must come before the subtraction below, which is unsigned and would wrap to a huge table.
    if (h.pixel_offset < table_offset) return false;
    // A colour table shorter than its depth allows ends where the pixels begin.
    h.table_entries = std::min<uint64_t>(h.table_entries, (h.pixel_offset - table_offset) / h.table_entry_size);
    // With a 40-byte header, a pixel offset of 94 leaves (94 - 54) / 4 = 10 entries; an offset of
    // 54 leaves none, and indexed pixels then have no colours at all.
    if (h.bits <= 8 && h.table_entries == 0) return false;
    uint64_t table_bytes = h.table_entries * h.table_entry_size;
    if (table_offset + table_bytes > size) return false;
    uint64_t stride = bmp_row_bytes(width, int(h.bits));
    // The offset is compared first so that size - pixel_offset cannot wrap. The last row must be
    // present with its padding too.
    if (h.pixel_offset > size || stride * uint64_t(height) > size - h.pixel_offset) return false;

    std::vector<uint32_t> table(h.table_entries);
    for (uint64_t i = 0; i < h.table_entries; ++i) {
        const uint8_t* e = data + table_offset + i * h.table_entry_size;
        table[i] = uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
    }

    // Pixels are collected in a local image and moved out at the end, so an allocation that throws
    // also leaves the caller's image as it was.
    DecodedImage out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<size_t>(width * height));
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = data + h.pixel_offset + stride * uint64_t(row);
        // Bottom-up files are turned over here: at height 3, file row 0 becomes image row 2.
        int64_t target_row = top_down ? row : height - 1 - row;
        uint32_t* dst = out.pixels.data() + target_row * width;
        for (int64_t x = 0; x < width; ++x) {
            uint32_t value;
            if (h.bits == 24 || h.bits == 32) {
                // At 32 bits the step is 4 bytes, and the fourth byte of each pixel is ignored.
                const uint8_t* p = src + x * (h.bits / 8);
                value = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            } else {
                uint32_t per_byte = 8 / h.bits;
                uint32_t byte = src[x / per_byte];
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 2 reads
                // src[1] with shift 4 and x = 3 reads the same byte with shift 0.
                uint32_t shift = 8 - h.bits * (1 + uint32_t(x) % per_byte);
                uint32_t index = (byte >> shift) & ((1u << h.bits) - 1);
                value = index < table.size() ? table[index] : 0;   // beyond the table: black
            }
            dst[x] = value;
        }
    }
    image = std::move(out);
    return true;
}

// Rounds the bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes for 15 of data.
uint64_t bmp_row_bytes(int64_t width, int bits) { return ((uint64_t(width) * uint64_t(bits) + 31) / 32) * 4; }

uint32_t bmp_pixel_offset(const BmpLayout& layout) { return bmp_headers_size + 4 * layout.table_entries; }

void write_bmp_headers(uint8_t* at, const BmpLayout& layout) {
    const uint32_t offset = bmp_pixel_offset(layout);
    // put moves `at` forward itself, lowest byte first, so the order of the calls below is the
    // layout of the headers.
    const auto put = [&at](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) *at++ = uint8_t(v >> (8 * i));
    };
    at[0] = 'B';
    at[1] = 'M';
    at += 2;
    put(offset + layout.pixel_bytes, 4);
    put(0, 4);
    put(offset, 4);
    put(40, 4);
    put(uint32_t(layout.width), 4);
    // The cast keeps the bits of a negative height, which s32 turns back into the same number on
    // reading.
    put(uint32_t(layout.height), 4);
    put(1, 2);
    put(layout.bits, 2);
    put(layout.compression, 4);
    put(layout.pixel_bytes, 4);
    put(layout.pixels_per_metre, 4);
    put(layout.pixels_per_metre, 4);
    put(layout.colours_used, 4);
    put(0, 4);
}

void write_bmp_table_entry(uint8_t* at, uint32_t colour) {
    at[0] = uint8_t(colour);        // blue
    at[1] = uint8_t(colour >> 8);   // green
    at[2] = uint8_t(colour >> 16);  // red
    at[3] = 0;
}

namespace {

// The headers and table of a picture of positive height, with room for its rows.
std::vector<uint8_t> start_bmp(BmpLayout& layout, uint32_t stride, const uint32_t* table) {
    // Set before anything else, since both the buffer size and the headers use it.
    layout.pixel_bytes = stride * uint32_t(layout.height);
    // The zero fill supplies the padding at the row ends; the encoders write only the pixels.
    std::vector<uint8_t> out(bmp_pixel_offset(layout) + size_t(layout.pixel_bytes), 0);
    write_bmp_headers(out.data(), layout);
    for (uint32_t i = 0; i < layout.table_entries; ++i) write_bmp_table_entry(out.data() + bmp_headers_size + 4 * i, table[i]);
    return out;
}

// Where top row `row` lies in the file: the rows are stored bottom first.
uint8_t* row_in(std::vector<uint8_t>& out, const BmpLayout& layout, uint32_t stride, int row) {
    return out.data() + bmp_pixel_offset(layout) + size_t(stride) * size_t(layout.height - 1 - row);
}

}  // namespace

// Needs width * height pixels and ignores their top byte. table_entries stays 0, so the null table
// handed to start_bmp is not read. A side of zero or less gives an empty vector.
std::vector<uint8_t> encode_bmp24(const uint32_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 24;
    const uint32_t stride = uint32_t(bmp_row_bytes(width, 24));
    std::vector<uint8_t> out = start_bmp(layout, stride, nullptr);
    for (int row = 0; row < height; ++row) {
        const uint32_t* src = pixels + size_t(row) * width;
        uint8_t* dst = row_in(out, layout, stride, row);
        for (int x = 0; x < width; ++x) {
            *dst++ = uint8_t(src[x]);
            *dst++ = uint8_t(src[x] >> 8);
            *dst++ = uint8_t(src[x] >> 16);
        }
    }
    return out;
}

// Indices are copied unchecked: one at or beyond `entries` is stored as it is, and decode_bmp
// shows it as black.
std::vector<uint8_t> encode_bmp8(const uint8_t* indices, int width, int height, const uint32_t* table, int entries) {
    if (width <= 0 || height <= 0 || entries < 0 || entries > 256) return {};
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 8;
    layout.table_entries = uint32_t(entries);
    layout.colours_used = uint32_t(entries);
    const uint32_t stride = uint32_t(bmp_row_bytes(width, 8));
    std::vector<uint8_t> out = start_bmp(layout, stride, table);
    for (int row = 0; row < height; ++row)
        std::copy(indices + size_t(row) * width, indices + size_t(row + 1) * width, row_in(out, layout, stride, row));
    return out;
}

bool read_file_bytes(const std::string& path, std::vector<uint8_t>& bytes, size_t max_bytes) {
    // Only plain files: a pipe or a device could block or never end.
    std::error_code error;
    // With the error code, a path that cannot be examined gives false instead of an exception.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff length = in.tellg();
    // tellg gives -1 on failure. The limit is tested before the resize, so an oversized file costs
    // no memory.
    if (length < 0 || static_cast<uint64_t>(length) > max_bytes) return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<size_t>(length));
    // An empty file succeeds with no bytes. After a failed read, `bytes` already has the new size
    // and its old content is lost.
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), length)) return false;
    return true;
}

}  // namespace zx
