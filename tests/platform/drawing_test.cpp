// Lines, rectangles, flood fill, clipping and palettes on an offscreen canvas.
#include <cstdlib>
#include <string>

#include "tests/platform/fixture.h"
#include "platform/inspection.h"

namespace zx::test {
namespace {

constexpr Rgb ink = 0xFF8000;
constexpr Rgb border = 0x00FF00;

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
};

class Lines : public Canvases, public ::testing::WithParamInterface<LineCase> {};

// Both end pixels are set, the line has one pixel per step of its longer
// axis, and every pixel touches the previous one.
TEST_P(Lines, SetsBothEndsAndOnePixelPerStep) {
    const LineCase& c = GetParam();
    set_colour_rgb(ink);
    move_to(c.x0, c.y0);
    line_to(c.x1, c.y1);
    EXPECT_EQ(canvas_pixel(6, c.x0, c.y0), ink);
    EXPECT_EQ(canvas_pixel(6, c.x1, c.y1), ink);
    int steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    int x_lo = std::min(c.x0, c.x1), x_hi = std::max(c.x0, c.x1);
    int y_lo = std::min(c.y0, c.y1), y_hi = std::max(c.y0, c.y1);
    EXPECT_EQ(count_colour(ink, x_lo, y_lo, x_hi, y_hi), steps + 1);
    EXPECT_EQ(count_colour(ink, 0, 0, 300, 300), steps + 1) << "nothing outside the line's box";
    // Each column (for a flat line) or row (for a steep one) holds one pixel.
    bool flat = std::abs(c.x1 - c.x0) >= std::abs(c.y1 - c.y0);
    for (int i = 0; i <= steps; ++i)
        EXPECT_EQ(flat ? count_colour(ink, x_lo + i, y_lo, x_lo + i, y_hi) : count_colour(ink, x_lo, y_lo + i, x_hi, y_lo + i), 1)
            << "step " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, Lines,
                         ::testing::Values(LineCase{"horizontal", 10, 20, 60, 20}, LineCase{"vertical", 30, 80, 30, 5},
                                           LineCase{"shallow", 5, 5, 105, 40}, LineCase{"steep_backwards", 90, 100, 70, 10},
                                           LineCase{"diagonal", 50, 50, 10, 90}, LineCase{"single_step", 7, 7, 8, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Canvases, LineToTheCurrentPointSetsThatPixelAndMovesOn) {
    set_colour_rgb(ink);
    move_to(40, 41);
    line_to(40, 41);
    EXPECT_EQ(count_colour(ink, 0, 0, 100, 100), 1);
    EXPECT_EQ(canvas_pixel(6, 40, 41), ink);
    line_to(44, 41);   // continues from the end of the last line
    EXPECT_EQ(count_colour(ink, 40, 41, 44, 41), 5);
}

// A label of a map stays readable under the paths drawn after it: a line
// through its characters leaves their cells as they were and shows in the
// blanks between them and round them.
TEST_F(Canvases, TextStaysInFrontOfLinesDrawnLater) {
    set_background_rgb(0xEEEEEE);
    clear_window();
    set_text_colour_rgb(0x009F9F);
    set_text_position(17, 68);   // "E = 9" of the potential map, 8 x 16 cells: x 536 to 575, y 256 to 271
    output_text("E = 9", 5);
    const int before = count_colour(0x009F9F, 536, 256, 575, 271);
    ASSERT_GT(before, 10);
    set_colour_rgb(ink);
    move_to(500, 262);
    line_to(620, 262);
    EXPECT_EQ(count_colour(0x009F9F, 536, 256, 575, 271), before) << "the letters are all there";
    EXPECT_EQ(count_colour(ink, 536, 262, 543, 262), 0) << "no ink in the cell of \"E\"";
    EXPECT_EQ(count_colour(ink, 544, 262, 551, 262), 8) << "the blank after it lets the line through";
    EXPECT_EQ(count_colour(ink, 500, 262, 535, 262), 36) << "and the line is drawn up to the label";
}

TEST_F(Canvases, LinesAreClippedAtAndBeyondTheEdges) {
    int w = canvas_width(6), h = canvas_height(6);
    set_colour_rgb(ink);
    move_to(-10, 5);
    line_to(10, 5);
    EXPECT_EQ(count_colour(ink, 0, 5, 20, 5), 11);
    move_to(w - 5, 9);
    line_to(w + 40, 9);
    EXPECT_EQ(count_colour(ink, w - 10, 9, w - 1, 9), 5);
    EXPECT_EQ(canvas_pixel(6, w - 1, 9), ink);
    move_to(3, h - 1);   // the last row and column are drawable
    line_to(3, h + 30000);
    EXPECT_EQ(canvas_pixel(6, 3, h - 1), ink);
    uint64_t before = canvas_checksum(6);
    move_to(-500, -20);   // wholly outside: nothing changes
    line_to(-1, -900);
    move_to(w, 0);
    line_to(w + 100, h);
    EXPECT_EQ(canvas_checksum(6), before);
}

struct RectangleCase {
    const char* name;
    int x1, y1, x2, y2;
};

class Rectangles : public Canvases, public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(Rectangles, FillBothCornersInAnyOrder) {
    const RectangleCase& c = GetParam();
    set_colour_rgb(ink);
    fill_rectangle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(count_colour(ink, 0, 0, 80, 80), 21 * 11);   // 20..40 x 30..40
    EXPECT_EQ(count_colour(ink, 20, 30, 40, 40), 21 * 11);
    EXPECT_EQ(canvas_pixel(6, 19, 30), 0u);
    EXPECT_EQ(canvas_pixel(6, 41, 40), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, Rectangles,
                         ::testing::Values(RectangleCase{"top_left_first", 20, 30, 40, 40},
                                           RectangleCase{"bottom_right_first", 40, 40, 20, 30},
                                           RectangleCase{"top_right_first", 40, 30, 20, 40},
                                           RectangleCase{"bottom_left_first", 20, 40, 40, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Canvases, RectanglesAreClipped) {
    int w = canvas_width(6), h = canvas_height(6);
    set_colour_rgb(ink);
    fill_rectangle(-50, -50, 2, 1);
    EXPECT_EQ(count_colour(ink, 0, 0, 10, 10), 3 * 2);
    fill_rectangle(w - 2, h - 3, w + 100, h + 100);
    EXPECT_EQ(count_colour(ink, w - 10, h - 10, w - 1, h - 1), 2 * 3);
    uint64_t before = canvas_checksum(6);
    fill_rectangle(w + 1, 0, w + 5, 10);
    EXPECT_EQ(canvas_checksum(6), before);
}

// A closed outline of 8-connected diagonal lines: a 4-connected fill stays
// inside it, an 8-connected one would leak through the corners.
TEST_F(Canvases, FloodFillStaysInsideAnEightConnectedOutline) {
    set_colour_rgb(border);
    move_to(100, 20);
    line_to(180, 100);
    line_to(100, 180);
    line_to(20, 100);
    line_to(100, 20);
    set_colour_rgb(ink);
    fill_rectangle(95, 95, 98, 98);   // fill colour already inside does not stop the fill
    set_colour_rgb(0x123456);
    flood_fill_rgb(100, 100, border);
    EXPECT_EQ(canvas_pixel(6, 100, 100), 0x123456u);
    EXPECT_EQ(canvas_pixel(6, 96, 96), 0x123456u);
    EXPECT_EQ(canvas_pixel(6, 100, 22), 0x123456u);   // just inside the top corner
    EXPECT_EQ(canvas_pixel(6, 30, 30), 0u) << "leaked outside";
    EXPECT_EQ(canvas_pixel(6, 170, 170), 0u) << "leaked outside";
    EXPECT_EQ(count_colour(0x123456, 0, 0, 200, 200) + count_colour(border, 0, 0, 200, 200),
              count_colour(0x123456, 20, 20, 180, 180) + count_colour(border, 20, 20, 180, 180));
    EXPECT_EQ(count_colour(border, 0, 0, 200, 200), 4 * 80);
}

TEST_F(Canvases, FloodFillFromTheBorderOrOutsideFillsNothing) {
    set_colour_rgb(border);
    fill_rectangle(10, 10, 20, 20);
    uint64_t before = canvas_checksum(6);
    set_colour_rgb(ink);
    flood_fill_rgb(15, 15, border);
    flood_fill_rgb(-1, 5, border);
    flood_fill_rgb(5, canvas_height(6), border);
    EXPECT_EQ(canvas_checksum(6), before);
}

TEST_F(Canvases, FloodFillCoversTheWholeWindowWhenNothingBoundsIt) {
    set_colour_rgb(ink);
    flood_fill_rgb(500, 300, border);
    int w = canvas_width(6), h = canvas_height(6);
    EXPECT_EQ(canvas_pixel(6, 0, 0), ink);
    EXPECT_EQ(canvas_pixel(6, w - 1, h - 1), ink);
}

TEST_F(Canvases, PaletteRemapChangesWhatIndexDrawingProduces) {
    Rgb palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = 0x010101u * static_cast<Rgb>(i);
    palette[5] = 0x00009F;
    set_colour_index(5);
    remap_palette(palette);
    move_to(1, 1);
    line_to(1, 1);
    EXPECT_EQ(canvas_pixel(6, 1, 1), 0x00009Fu);
    palette[5] = 0xABCDEF;   // an index keeps following the palette
    remap_palette(palette);
    line_to(2, 1);
    EXPECT_EQ(canvas_pixel(6, 2, 1), 0xABCDEFu);
    EXPECT_EQ(canvas_pixel(6, 1, 1), 0xABCDEFu) << "the end pixel is drawn again";
}

TEST_F(Canvases, PaletteRemapHasNoEffectAtTwentyColoursOrFewer) {
    set_colour_index(5);
    fill_rectangle(0, 0, 0, 0);
    Rgb before = canvas_pixel(6, 0, 0);
    WindowConfig config{-1, -1, -1, -1, 20, (8 << 16) | 16, {}};
    configure_window(config);
    Rgb palette[256];
    for (int i = 0; i < 256; ++i) palette[i] = 0xFFFFFF;
    remap_palette(palette);
    set_colour_index(5);
    fill_rectangle(3, 3, 3, 3);
    EXPECT_EQ(canvas_pixel(6, 3, 3), before);
}

TEST_F(Canvases, ClearFillsTheWholeCanvasWithTheBackground) {
    set_colour_rgb(ink);
    fill_rectangle(0, 0, 50, 50);
    set_background_rgb(0xEEEEEE);
    clear_window();
    int w = canvas_width(6), h = canvas_height(6);
    EXPECT_EQ(count_colour(0xEEEEEE, 0, 0, 60, 60), 61 * 61);
    EXPECT_EQ(canvas_pixel(6, w - 1, h - 1), 0xEEEEEEu);
}

}  // namespace
}  // namespace zx::test
