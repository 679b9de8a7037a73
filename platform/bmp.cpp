#include "platform/bmp.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace zx {

namespace {

uint32_t u16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t s32(const uint8_t* p) { return static_cast<int32_t>(u32(p)); }

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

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
    if (h.bits <= 8 && (h.table_entries == 0 || h.table_entries > (1u << h.bits)))
        h.table_entries = 1u << h.bits;
    if (h.bits > 8) h.table_entries = 0;
    return true;
}

}  // namespace

bool decode_bmp(const uint8_t* data, size_t size, DecodedImage& image) {
    if (data == nullptr) return false;
    BmpHeader h{};
    if (!read_header(data, size, h)) return false;
    int64_t width = h.width;
    int64_t height = h.height < 0 ? -h.height : h.height;
    bool top_down = h.height < 0;
    if (width <= 0 || height <= 0 || width > bmp_max_side || height > bmp_max_side) return false;
    if (width * height > bmp_max_pixels) return false;

    uint64_t table_offset = 14 + h.header_size;
    if (h.pixel_offset < table_offset) return false;
    // A colour table shorter than its depth allows ends where the pixels begin.
    h.table_entries = std::min<uint64_t>(h.table_entries, (h.pixel_offset - table_offset) / h.table_entry_size);
    if (h.bits <= 8 && h.table_entries == 0) return false;
    uint64_t table_bytes = h.table_entries * h.table_entry_size;
    if (table_offset + table_bytes > size) return false;
    uint64_t stride = ((uint64_t(width) * h.bits + 31) / 32) * 4;
    if (h.pixel_offset > size || stride * uint64_t(height) > size - h.pixel_offset) return false;

    std::vector<uint32_t> table(h.table_entries);
    for (uint64_t i = 0; i < h.table_entries; ++i) {
        const uint8_t* e = data + table_offset + i * h.table_entry_size;
        table[i] = uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
    }

    DecodedImage out;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<size_t>(width * height));
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = data + h.pixel_offset + stride * uint64_t(row);
        int64_t target_row = top_down ? row : height - 1 - row;
        uint32_t* dst = out.pixels.data() + target_row * width;
        for (int64_t x = 0; x < width; ++x) {
            uint32_t value;
            if (h.bits == 24 || h.bits == 32) {
                const uint8_t* p = src + x * (h.bits / 8);
                value = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            } else {
                uint32_t per_byte = 8 / h.bits;
                uint32_t byte = src[x / per_byte];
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

std::vector<uint8_t> encode_bmp24(const uint32_t* pixels, int width, int height) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0) return out;
    uint32_t stride = ((uint32_t(width) * 24 + 31) / 32) * 4;
    uint32_t image_bytes = stride * uint32_t(height);
    out.reserve(54 + image_bytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + image_bytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, image_bytes);
    put32(out, 2835);   // 72 dots per inch
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int row = height - 1; row >= 0; --row) {
        const uint32_t* src = pixels + size_t(row) * width;
        for (int x = 0; x < width; ++x) {
            out.push_back(uint8_t(src[x]));
            out.push_back(uint8_t(src[x] >> 8));
            out.push_back(uint8_t(src[x] >> 16));
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

bool read_file_bytes(const std::string& path, std::vector<uint8_t>& bytes, size_t max_bytes) {
    // Only plain files: a pipe or a device could block or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff length = in.tellg();
    if (length < 0 || static_cast<uint64_t>(length) > max_bytes) return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<size_t>(length));
    if (length > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), length)) return false;
    return true;
}

}  // namespace zx
