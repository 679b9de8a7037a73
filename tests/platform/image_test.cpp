// In-memory images, BMP files in and out, and the reader on damaged input.
#include <cstdio>
#include <fstream>

#include <unistd.h>
#include <random>
#include <string>

#include <QDir>

#include "platform/bmp.h"
#include "platform/inspection.h"
#include "tests/platform/fixture.h"

namespace zx::test {
namespace {

const std::vector<Rgb> sprite_table = {0x000044, 0xFF0000, 0x00FF00, 0x0000FF};
const std::vector<std::vector<uint8_t>> sprite_rows = {{1, 1, 2}, {0, 3, 2}};   // top row first

// Names of this process alone: ctest runs the tests as many processes at once.
std::string temp_path(const std::string& name) {
    return QDir::tempPath().toStdString() + "/zx_platform_" + std::to_string(::getpid()) + "_" + name;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(Canvases, PutImageLandsAtItsPlaceWithItsOwnColours) {
    std::vector<uint8_t> bmp = make_bmp8(sprite_rows, sprite_table);
    set_colour_index(1);   // the window palette plays no part
    put_image(10, 20, bmp.data(), bmp.size());
    EXPECT_EQ(canvas_pixel(6, 10, 20), 0xFF0000u);
    EXPECT_EQ(canvas_pixel(6, 11, 20), 0xFF0000u);
    EXPECT_EQ(canvas_pixel(6, 12, 20), 0x00FF00u);
    EXPECT_EQ(canvas_pixel(6, 10, 21), 0x000044u);
    EXPECT_EQ(canvas_pixel(6, 11, 21), 0x0000FFu);
    EXPECT_EQ(canvas_pixel(6, 12, 21), 0x00FF00u);
    EXPECT_EQ(count_colour(0, 8, 18, 14, 23), 7 * 6 - 6) << "nothing around the image";
}

TEST_F(Canvases, PutImageOfChangedBytesAtTheSameAddressDrawsTheNewPicture) {
    std::vector<uint8_t> bmp = make_bmp8(sprite_rows, sprite_table);
    put_image(0, 0, bmp.data(), bmp.size());
    std::vector<uint8_t> other = make_bmp8(sprite_rows, {0x111111, 0x222222, 0x333333, 0x444444});
    std::copy(other.begin(), other.end(), bmp.begin());
    put_image(0, 0, bmp.data(), bmp.size());
    EXPECT_EQ(canvas_pixel(6, 0, 0), 0x222222u);
}

TEST_F(Canvases, PutImageIsClippedAtTheEdges) {
    std::vector<uint8_t> bmp = make_bmp8(sprite_rows, sprite_table);
    int w = canvas_width(6), h = canvas_height(6);
    put_image(-1, -1, bmp.data(), bmp.size());
    EXPECT_EQ(canvas_pixel(6, 0, 0), 0x0000FFu);
    EXPECT_EQ(canvas_pixel(6, 1, 0), 0x00FF00u);
    put_image(w - 1, h - 1, bmp.data(), bmp.size());
    EXPECT_EQ(canvas_pixel(6, w - 1, h - 1), 0xFF0000u);
    uint64_t before = canvas_checksum(6);
    put_image(w, 0, bmp.data(), bmp.size());
    put_image(-3, 5, bmp.data(), bmp.size());
    put_image(-40000, -40000, bmp.data(), bmp.size());
    EXPECT_EQ(canvas_checksum(6), before);
}

TEST_F(Canvases, SavedRectangleLoadsBackWithTheSamePixels) {
    set_colour_rgb(0x123456);
    fill_rectangle(5, 5, 40, 30);
    set_colour_rgb(0xFEDCBA);
    move_to(5, 5);
    line_to(40, 30);
    std::vector<Rgb> original;
    for (int y = 3; y <= 30; ++y)
        for (int x = 3; x <= 40; ++x) original.push_back(canvas_pixel(6, x, y));
    std::string path = temp_path("saved.bmp");
    ASSERT_TRUE(save_image(path.c_str(), 40, 30, 3, 3));   // corners in either order
    clear_window();
    load_image(path.c_str(), 100, 200);
    size_t i = 0;
    for (int y = 3; y <= 30; ++y)
        for (int x = 3; x <= 40; ++x) ASSERT_EQ(canvas_pixel(6, 100 + x - 3, 200 + y - 3), original[i++]) << x << "," << y;
    EXPECT_EQ(original.front(), 0u);
    EXPECT_EQ(original.back(), 0xFEDCBAu);
    EXPECT_EQ(canvas_pixel(6, 99, 200), 0u);
    EXPECT_EQ(canvas_pixel(6, 100 + 38, 200), 0u);
    std::remove(path.c_str());
}

TEST_F(Canvases, SaveImageReportsAnUnwritableFile) {
    EXPECT_FALSE(save_image("/nonexistent-folder/x.bmp", 0, 0, 10, 10));
    EXPECT_FALSE(save_image("", 0, 0, 10, 10));
}

// Ways a BMP file can be damaged; none of them may draw or crash.
struct Damage {
    const char* name;
    void (*apply)(std::vector<uint8_t>& b);
};

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

class DamagedFiles : public Canvases, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFiles, DrawNothing) {
    std::vector<uint8_t> bmp = make_bmp8(sprite_rows, sprite_table);
    GetParam().apply(bmp);
    std::string path = temp_path(std::string("damaged_") + GetParam().name + ".bmp");
    write_file(path, bmp);
    uint64_t before = canvas_checksum(6);
    load_image(path.c_str(), 0, 0);
    put_image(0, 0, bmp.data(), bmp.size());
    EXPECT_EQ(canvas_checksum(6), before);
    DecodedImage image;
    EXPECT_FALSE(decode_bmp(bmp.data(), bmp.size(), image));
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFiles,
    ::testing::Values(
        Damage{"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        Damage{"file_header_only", [](std::vector<uint8_t>& b) { b.resize(14); }},
        Damage{"truncated_table", [](std::vector<uint8_t>& b) { b.resize(60); }},
        Damage{"truncated_pixels", [](std::vector<uint8_t>& b) { b.erase(b.end() - 2, b.end()); }},
        Damage{"wrong_magic", [](std::vector<uint8_t>& b) { b[0] = 'P'; }},
        Damage{"huge_width", [](std::vector<uint8_t>& b) { put32(b, 18, 0x7FFFFFFF); }},
        Damage{"huge_height", [](std::vector<uint8_t>& b) { put32(b, 22, 0x40000000); }},
        Damage{"most_negative_height", [](std::vector<uint8_t>& b) { put32(b, 22, 0x80000000); }},
        Damage{"zero_width", [](std::vector<uint8_t>& b) { put32(b, 18, 0); }},
        Damage{"pixels_beyond_the_end", [](std::vector<uint8_t>& b) { put32(b, 10, 0xFFFFFFF0); }},
        Damage{"pixels_inside_the_header", [](std::vector<uint8_t>& b) { put32(b, 10, 20); }},
        Damage{"header_size_beyond_the_end", [](std::vector<uint8_t>& b) { put32(b, 14, 0xFFFFFF00); }},
        Damage{"seven_bits", [](std::vector<uint8_t>& b) { b[28] = 7; }},
        Damage{"compressed", [](std::vector<uint8_t>& b) { b[30] = 1; }},
        Damage{"two_planes", [](std::vector<uint8_t>& b) { b[26] = 2; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Canvases, MissingFileDrawsNothing) {
    uint64_t before = canvas_checksum(6);
    load_image(temp_path("does_not_exist.bmp").c_str(), 0, 0);
    load_image(QDir::tempPath().toStdString().c_str(), 0, 0);   // a folder
    load_image(nullptr, 0, 0);
    EXPECT_EQ(canvas_checksum(6), before);
}

// Random damage to a valid file: the reader must never read out of bounds
// (run under the address sanitizer to see it) and never draw garbage sizes.
TEST(BmpReader, SurvivesRandomDamage) {
    std::vector<uint8_t> valid = make_bmp8(sprite_rows, sprite_table);
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        std::vector<uint8_t> b = valid;
        int changes = 1 + int(random() % 6);
        for (int i = 0; i < changes; ++i) b[random() % b.size()] = uint8_t(random());
        if (random() % 4 == 0) b.resize(random() % b.size());
        DecodedImage image;
        if (decode_bmp(b.data(), b.size(), image)) {
            ASSERT_GT(image.width, 0);
            ASSERT_GT(image.height, 0);
            ASSERT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height));
        }
    }
}

struct DepthCase {
    const char* name;
    int bits;
};

class BmpDepths : public ::testing::TestWithParam<DepthCase> {};

// The same 3 x 2 picture written at every depth the reader takes.
TEST_P(BmpDepths, DecodeToTheSamePixels) {
    int bits = GetParam().bits;
    const Rgb expected[2][3] = {{0xFFFFFF, 0x000000, 0xFFFFFF}, {0x000000, 0x000000, 0xFFFFFF}};
    const uint32_t stride = uint32_t(bmp_row_bytes(3, bits));
    BmpLayout layout;
    layout.width = 3;
    layout.height = 2;
    layout.bits = uint16_t(bits);
    layout.table_entries = layout.colours_used = bits <= 8 ? 2 : 0;
    layout.pixel_bytes = stride * 2;
    const uint32_t offset = bmp_pixel_offset(layout);
    std::vector<uint8_t> b(offset + layout.pixel_bytes, 0);
    write_bmp_headers(b.data(), layout);
    if (layout.table_entries) { write_bmp_table_entry(&b[54], 0x000000); write_bmp_table_entry(&b[58], 0xFFFFFF); }
    for (int row = 0; row < 2; ++row) {
        uint8_t* line = b.data() + offset + size_t(stride) * size_t(1 - row);   // bottom row first
        for (int x = 0; x < 3; ++x) {
            bool white = expected[row][x] != 0;
            if (bits >= 24) { for (int k = 0; k < 3; ++k) line[x * bits / 8 + k] = white ? 0xFF : 0; }
            else if (white) { int bit = x * bits; line[bit / 8] |= uint8_t(1 << (8 - bits - bit % 8)); }
        }
    }
    DecodedImage image;
    ASSERT_TRUE(decode_bmp(b.data(), b.size(), image));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixels[size_t(row * 3 + x)], expected[row][x]) << row << "," << x;
}

INSTANTIATE_TEST_SUITE_P(Table, BmpDepths,
                         ::testing::Values(DepthCase{"one_bit", 1}, DepthCase{"four_bits", 4}, DepthCase{"eight_bits", 8},
                                           DepthCase{"twenty_four_bits", 24}, DepthCase{"thirty_two_bits", 32}),
                         [](const auto& info) { return std::string(info.param.name); });


// What the writers write, the reader reads back: odd widths pad their rows,
// and the rows come back top first.
TEST(BmpWriter, PicturesReadBackPixelForPixel) {
    struct Row { int width, height; };
    for (const Row& r : {Row{1, 1}, Row{3, 2}, Row{5, 3}, Row{37, 37}, Row{600, 4}}) {
        std::vector<Rgb> colours(size_t(r.width) * r.height);
        std::vector<uint8_t> indices(colours.size());
        const std::vector<Rgb> table = {0x000044, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
        for (size_t i = 0; i < colours.size(); ++i) {
            colours[i] = Rgb(0x010203 * (i + 1)) & 0xFFFFFF;
            indices[i] = uint8_t((i * 7 + i / size_t(r.width)) % table.size());
        }
        DecodedImage true_colour, indexed;
        const std::vector<uint8_t> file24 = encode_bmp24(colours.data(), r.width, r.height);
        const std::vector<uint8_t> file8 = encode_bmp8(indices.data(), r.width, r.height, table.data(), int(table.size()));
        ASSERT_EQ(file24.size(), 54 + bmp_row_bytes(r.width, 24) * r.height) << r.width;
        ASSERT_EQ(file8.size(), 54 + 4 * table.size() + bmp_row_bytes(r.width, 8) * r.height) << r.width;
        ASSERT_TRUE(decode_bmp(file24.data(), file24.size(), true_colour)) << r.width;
        ASSERT_TRUE(decode_bmp(file8.data(), file8.size(), indexed)) << r.width;
        ASSERT_EQ(true_colour.width, r.width);
        ASSERT_EQ(indexed.height, r.height);
        EXPECT_EQ(true_colour.pixels, colours) << r.width << " x " << r.height;
        for (size_t i = 0; i < indices.size(); ++i)
            ASSERT_EQ(indexed.pixels[i], table[indices[i]]) << r.width << " x " << r.height << " at " << i;
    }
}

}  // namespace
}  // namespace zx::test
