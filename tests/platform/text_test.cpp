// Text in character cells: colours, the text grid, the cursor, the cells.
#include <string>

#include "tests/platform/fixture.h"
#include "platform/inspection.h"

namespace zx::test {
namespace {

class Text : public Canvases {
protected:
    void SetUp() override {
        Canvases::SetUp();
        // Gives the indices different shades of red, index 15 being 0x0F0000, so that counting a
        // colour tells which index was used. Index 0 is then set to teal and 9 to black.
        for (int i = 0; i < 256; ++i) palette[i] = 0x010000u * static_cast<Rgb>(i);
        palette[0] = 0x009F9F;
        palette[9] = 0x000000;
        remap_palette(palette);
    }
    // Colours found in the cell at (row, column) of an 8 x 16 grid.
    int cell_count(Rgb colour, int row, int column) {
        return count_colour(colour, (column - 1) * 8, (row - 1) * 16, column * 8 - 1, row * 16 - 1);
    }
    Rgb palette[256];
};

TEST_F(Text, GridHoldsExactlyTheCharactersWritten) {
    set_text_position(2, 3);
    // The second argument is the number of characters taken, so only "Hello" is written. It fills
    // columns 3 to 7, and the next call goes on in column 8.
    output_text("Hello, world", 5);
    output_text("!", 1);   // the cursor moved on
    std::string row = text_row(6, 2);
    EXPECT_EQ(row.substr(0, 9), "  Hello! ");
    EXPECT_EQ(row.size(), static_cast<size_t>(canvas_width(6) / 8));
    EXPECT_EQ(text_row(6, 1).find_first_not_of(' '), std::string::npos);
    set_text_position(2, 4);   // overwriting keeps the rest
    output_text("J", 1);
    EXPECT_EQ(text_row(6, 2).substr(2, 6), "HJllo!");
}

TEST_F(Text, EveryCellIsPaintedInTheBackgroundColour) {
    set_colour_rgb(0xFF0000);
    // Red beneath the text shows what was painted over: the cells of "A " lose it entirely, the
    // next cell keeps it whole.
    fill_rectangle(0, 0, 200, 100);
    set_background_rgb(0x3333FF);
    set_text_colour_rgb(0xFFFF33);
    set_text_position(1, 1);
    output_text("A ", 2);
    EXPECT_EQ(cell_count(0x3333FF, 1, 2), 8 * 16) << "a blank is a cell of background";
    EXPECT_GT(cell_count(0xFFFF33, 1, 1), 10) << "the letter is drawn";
    // Letter and background together make up the full 128 pixels, so no blended shade lies at the
    // edges of the letter.
    EXPECT_EQ(cell_count(0xFFFF33, 1, 1) + cell_count(0x3333FF, 1, 1), 8 * 16);
    EXPECT_EQ(cell_count(0xFF0000, 1, 3), 8 * 16) << "nothing beyond the text";
}

struct PaperRow {
    const char* name;
    Rgb text, background;
    Rgb paper;   // what the cells of the characters are painted in
};

// A text colour that would not stand out from the background by 3:1 gets a
// band of white, or of black where white is not enough either; the text
// keeps its colour, and the blanks round it keep the background.
TEST_F(Text, UnreadableColoursGetABandOfWhiteOrBlackUnderTheirCharacters) {
    const PaperRow rows[] = {
        {"dark on grey reads as it is", 0x000000, 0xEEEEEE, 0xEEEEEE},
        {"yellow on blue reads as it is", 0xFFFF33, 0x3333FF, 0x3333FF},
        {"teal on grey: white is enough", 0x009F9F, 0xEEEEEE, 0xFFFFFF},
        {"magenta on grey: white is enough", 0xFF00FF, 0xEEEEEE, 0xFFFFFF},
        {"yellow on grey: black", 0xFFFF00, 0xEEEEEE, 0x000000},
        {"orange on grey: black", 0xFF7F00, 0xEEEEEE, 0x000000},
        {"white on grey: black", 0xFFFFFF, 0xEEEEEE, 0x000000},
        {"dark blue on navy: white", 0x00009F, 0x000044, 0xFFFFFF},
        {"dark red on navy: white", 0x9F0000, 0x000044, 0xFFFFFF},
        {"black on black: white", 0x000000, 0x000000, 0xFFFFFF},
    };
    for (const PaperRow& row : rows) {
        // No row uses this colour, so column 6 still showing it proves that neither band nor
        // background ran past the five characters.
        set_background_rgb(0x123456);
        clear_window();
        set_background_rgb(row.background);
        set_text_colour_rgb(row.text);
        set_text_position(1, 1);
        output_text(" A B ", 5);
        // The blank between A and B lies under the band as well, but has no ink to count. The
        // blanks in columns 1 and 5 are outside the letters and keep the background.
        for (int column : {2, 3, 4}) {
            const int ink = cell_count(row.text, 1, column), paper = cell_count(row.paper, 1, column);
            EXPECT_EQ(ink + paper, 8 * 16) << row.name << ", column " << column;
            if (column != 3) {
                EXPECT_GT(ink, 10) << row.name << ", column " << column;
            }
        }
        for (int column : {1, 5}) EXPECT_EQ(cell_count(row.background, 1, column), 8 * 16) << row.name;
        EXPECT_EQ(cell_count(0x123456, 1, 6), 8 * 16) << row.name << ": nothing beyond the text";
    }
}

// Indices 0 to 31 are accepted and wrap at 16. The cursor moves on after each letter, so the three
// results can be read from columns 1, 2 and 3.
TEST_F(Text, TextColourIndexSixteenIsIndexZeroAndThirtyTwoIsRefused) {
    EXPECT_TRUE(set_text_colour_index(16));
    set_text_position(1, 1);
    output_text("W", 1);
    EXPECT_GT(cell_count(palette[0], 1, 1), 10);
    EXPECT_TRUE(set_text_colour_index(31));   // 31 is index 15
    output_text("W", 1);
    EXPECT_GT(cell_count(palette[15], 1, 2), 10);
    EXPECT_FALSE(set_text_colour_index(32));
    EXPECT_FALSE(set_text_colour_index(-1));
    output_text("W", 1);   // still index 15
    EXPECT_GT(cell_count(palette[15], 1, 3), 10);
}

TEST_F(Text, ConfiguredCellsAreTenByEighteen) {
    // Cell width sits in the upper 16 bits and height in the lower: (10 << 16) | 18 is 655378.
    WindowConfig config{-1, -1, -1, -1, 256, (10 << 16) | 18, {}};
    configure_window(config);
    set_text_colour_rgb(0xFFFFFF);
    set_background_rgb(0x0000FF);
    set_text_position(3, 4);
    output_text("x", 1);
    // Row 3, column 4 starts at x = 3 * 10 = 30 and y = 2 * 18 = 36, and ends at 39 and 53.
    EXPECT_EQ(count_colour(0x0000FF, 30, 36, 39, 53) + count_colour(0xFFFFFF, 30, 36, 39, 53), 10 * 18);
    EXPECT_EQ(count_colour(0x0000FF, 0, 0, 29, 35), 0);
    EXPECT_EQ(text_row(6, 3).substr(3, 1), "x");
    EXPECT_EQ(text_row(6, 3).size(), static_cast<size_t>(canvas_width(6) / 10));
}

TEST_F(Text, FullRowContinuesOnTheNextAndNothingIsWrittenBelowTheLast) {
    int columns = canvas_width(6) / 8, rows = canvas_height(6) / 16;
    // Two columns are left in the row: "ab" fills them and "cd" starts the next row at column 1.
    set_text_position(4, columns - 1);
    output_text("abcd", 4);
    EXPECT_EQ(text_row(6, 4).substr(size_t(columns - 2)), "ab");
    EXPECT_EQ(text_row(6, 5).substr(0, 2), "cd");
    set_text_position(rows + 1, 1);
    uint64_t before = canvas_checksum(6);
    output_text("zzz", 3);
    // A position before the first row is kept as it is and not moved to row 1, where the letters
    // would change the checksum.
    set_text_position(-3, 0);
    output_text("zzz", 3);
    EXPECT_EQ(canvas_checksum(6), before);
    // Asking for a row outside the grid gives an empty string, not a row of blanks.
    EXPECT_EQ(text_row(6, rows + 1), "");
}

TEST_F(Text, ClearEmptiesTheGridAndHomesTheCursor) {
    set_text_position(7, 7);
    output_text("gone", 4);
    clear_window();
    EXPECT_EQ(text_row(6, 7).find_first_not_of(' '), std::string::npos);
    // No position is set after clearing, so the word landing in row 1, column 1 shows where the
    // cursor went.
    output_text("home", 4);
    EXPECT_EQ(text_row(6, 1).substr(0, 4), "home");
}

TEST_F(Text, EachWindowKeepsItsOwnCursorAndColours) {
    open_window(10, "Plot On Potential Surface");
    set_active_window(10);
    set_text_position(5, 20);
    set_text_colour_rgb(0x00FF00);
    set_active_window(6);
    set_text_position(2, 2);
    output_text("six", 3);
    set_active_window(10);
    // Window 10 still has the position set before the switch, row 5, column 20, which is offset 19
    // in the row's text. Window 6 moved its own cursor meanwhile and its row 5 stays blank.
    output_text("ten", 3);
    EXPECT_EQ(text_row(10, 5).substr(19, 3), "ten");
    EXPECT_EQ(text_row(6, 2).substr(1, 3), "six");
    EXPECT_EQ(text_row(6, 5).find_first_not_of(' '), std::string::npos);
}

}  // namespace
}  // namespace zx::test
