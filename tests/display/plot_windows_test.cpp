// The window set-up of every series, the palette and the display's hooks.
#include <array>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <QImage>

#include <gtest/gtest.h>

#include "core/series_hooks.h"
#include "display/display_hooks.h"
#include "platform/inspection.h"
#include "platform/canvas.h"
#include "tests/display/display_fixture.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// Runs each test in a folder of its own, since the set-up reads the
// background pictures from the current directory.
class SetupTest : public DisplayTest {
protected:
    // Windows outlive a single test within the process, so the three map and animation windows are
    // closed and their flag is reset to match. The positions window stays open and is only
    // prepared again. The folder name holds the process id and the test name, so tests running
    // side by side do not share pictures.
    void SetUp() override {
        DisplayTest::SetUp();
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() / ("zentrax_display_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        fs::current_path(folder_);
        for (int unit : {potential_map, animation, mass_weighted})
            if (window_exists(unit)) close_window(unit);
        display_state.mass_weighted_open = false;
        configure_positions();
    }
    // The working directory is restored first, so that the folder is no longer in use when it is
    // removed.
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    // As the program does at start-up.
    void configure_positions() {
        if (!window_exists(positions)) open_window(positions, "Positions vs time");
        set_up_positions_window(display_state);
        prepare_positions_window();
    }
    // The picture is 40 by 30 pixels, which puts (5, 5) inside it and (45, 5) beyond its right
    // edge. A failed assertion leaves only this helper, not the calling test.
    static void write_picture(const char* name, Rgb colour) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(0xFF000000u | colour));
        ASSERT_TRUE(image.save(name, "BMP"));
    }
    fs::path previous_, folder_;
};

TEST_F(SetupTest, StartUpWhitensPositionsAndFirstSeriesOpensTheWindowsOverIt) {
    EXPECT_EQ(canvas_pixel(positions, 500, 300), 0xFFFFFFu);
    // The flag is cleared by hand so that the check below proves the set-up raises it.
    sim.trajectory.line_restart = false;
    setup_plot_windows(sim, display_state);
    EXPECT_TRUE(sim.trajectory.line_restart);
    EXPECT_TRUE(window_exists(animation));
    EXPECT_TRUE(window_exists(mass_weighted));
    EXPECT_TRUE(window_exists(potential_map));
    EXPECT_TRUE(display_state.mass_weighted_open);
    EXPECT_EQ(active_window(), potential_map);
    EXPECT_EQ(canvas_pixel(positions, 500, 300), 0xEEEEEEu);
    EXPECT_EQ(canvas_pixel(animation, 500, 300), 0x000044u);
    EXPECT_EQ(canvas_pixel(potential_map, 700, 390), 0xEEEEEEu);
    // Pixel (600, 284) lies in the exit valley below level 9 in both the plain and the skewed map,
    // so its grey shows that a map was drawn and filled.
    EXPECT_EQ(canvas_pixel(potential_map, 600, 284), 0xCCCCCCu);        // the plain map
    EXPECT_EQ(canvas_pixel(mass_weighted, 600, 284), 0xCCCCCCu);  // and the skewed one
    save_png(positions, "setup_positions");
    save_png(mass_weighted, "setup_mass_weighted");
}

// Place (column, row) and size (rows, columns) in character cells, as the
// windowing layer was last asked for them.
std::array<int, 4> asked_place(int unit) {
    CanvasPtr s = find_canvas(unit);
    if (!s) return {-1, -1, -1, -1};
    // The lock is held while the four numbers are copied and released on return. A unit without a
    // canvas gives four times -1, which matches no expected place.
    std::lock_guard<std::mutex> lock(s->mutex);
    return {s->place[0], s->place[1], s->place[2], s->place[3]};
}

TEST_F(SetupTest, EverySeriesStartPutsTheWindowsBackInTheirPlaces) {
    setup_plot_windows(sim, display_state);
    sim.run.display_setup_done = true;
    // The windows are moved and shrunk as a user might do. With display_setup_done set, the second
    // call takes the path of a later series and must still put them back.
    for (int unit : {potential_map, animation, mass_weighted}) set_window_geometry(unit, WindowState::place, 1, 1, 5, 5);
    setup_plot_windows(sim, display_state);
    EXPECT_EQ(asked_place(animation), (std::array<int, 4>{3, 2, 30, 70}));
    EXPECT_EQ(asked_place(mass_weighted), (std::array<int, 4>{6, 4, 20, 88}));
    EXPECT_EQ(asked_place(potential_map), (std::array<int, 4>{8, 6, 25, 85}));
    EXPECT_EQ(asked_place(positions), (std::array<int, 4>{0, 0, 25, 70}));
    CanvasPtr p = find_canvas(positions);
    ASSERT_TRUE(p);
    // This lock is taken only after the asked_place calls have returned. They lock the same mutex,
    // which is not recursive, so holding it across asked_place(positions) would block for good.
    std::lock_guard<std::mutex> lock(p->mutex);
    EXPECT_EQ(p->cell_width, 10);
    EXPECT_EQ(p->cell_height, 18);
    EXPECT_EQ(p->title, "Positions vs time");
}

TEST_F(SetupTest, PositionsGetsTheAxisLabelsOfTheReactionAndTheCursorAtRowFiveColumnTwo) {
    // A row of 0 ends the list: case 4 has three atoms and three labels, case 0 has two atoms and
    // leaves the third place empty.
    struct Labels { int case_code; int rows[3]; const char* texts[3]; };
    const Labels cases[] = {{4, {8, 10, 20}, {"r_C", "r_B", "r_A"}}, {0, {13, 8, 0}, {"r_B", "r_A", ""}}};
    for (const Labels& c : cases) {
        use_case(c.case_code);
        setup_plot_windows(sim, display_state);
        for (int i = 0; i < 3 && c.rows[i] != 0; ++i)
            EXPECT_EQ(text_row(positions, c.rows[i]).substr(0, 3), c.texts[i]) << "case " << c.case_code;
        EXPECT_EQ(text_row(positions, 30).substr(19, 11), "Time ----->");
        // The set-up leaves the potential map active, so the positions window is chosen before
        // writing. The mark then appears wherever the set-up left the cursor: a blank in column 1
        // and the mark in column 2.
        set_active_window(positions);
        output_text("#", 1);
        EXPECT_EQ(text_row(positions, 5).substr(0, 2), " #");
        // From the second round on, the set-up runs as for a later series, so the labels of the
        // previous reaction must give way to the new ones.
        sim.run.display_setup_done = true;
    }
}

TEST_F(SetupTest, TwoAtomSeriesClosesMassWeightedAndTheNextThreeAtomSeriesReopensIt) {
    setup_plot_windows(sim, display_state);
    sim.run.display_setup_done = true;
    // Case 1 has two atoms, so there is no mass-weighted map to show. Both the window and its flag
    // must go, since the flag is what the display keeps between series.
    use_case(1);
    setup_plot_windows(sim, display_state);
    EXPECT_FALSE(window_exists(mass_weighted));
    EXPECT_FALSE(display_state.mass_weighted_open);
    EXPECT_EQ(canvas_pixel(potential_map, 335, 170), 0x9F0000u);  // the well picture's B
    EXPECT_EQ(canvas_pixel(potential_map, 600, 284), 0xEEEEEEu);  // no map
    // Case 22 has three atoms again, and the window must come back with its map filled, not merely
    // opened.
    use_case(22);
    setup_plot_windows(sim, display_state);
    EXPECT_TRUE(window_exists(mass_weighted));
    EXPECT_EQ(canvas_pixel(mass_weighted, 600, 284), 0xCCCCCCu);
}

TEST_F(SetupTest, BackgroundPicturesLieUnderTheMapsAndADamagedOneIsHarmless) {
    write_picture("backgrd.bmp", 0x336699);
    write_picture("backgrd1.bmp", 0x996633);
    setup_plot_windows(sim, display_state);
    EXPECT_EQ(canvas_pixel(potential_map, 5, 5), 0x336699u);
    EXPECT_EQ(canvas_pixel(mass_weighted, 5, 5), 0x996633u);
    EXPECT_EQ(canvas_pixel(potential_map, 45, 5), 0xEEEEEEu);  // beyond the picture
    EXPECT_EQ(canvas_pixel(potential_map, 600, 284), 0xCCCCCCu);

    // One picture is damaged and the other removed before the second set-up. Both windows must
    // fall back to the plain background with nothing left of the old pictures, and the map must
    // still be drawn.
    std::ofstream("backgrd.bmp", std::ios::binary | std::ios::trunc) << "BM\x10\x00garbage";
    fs::remove("backgrd1.bmp");
    setup_plot_windows(sim, display_state);
    EXPECT_EQ(canvas_pixel(potential_map, 5, 5), 0xEEEEEEu);
    EXPECT_EQ(canvas_pixel(mass_weighted, 5, 5), 0xEEEEEEu);
    EXPECT_EQ(canvas_pixel(potential_map, 600, 284), 0xCCCCCCu);
}

// The picture exists in the folder, so the background colour at (5, 5) shows that it was passed
// over and not just absent.
TEST_F(SetupTest, TwoAtomSeriesDrawsNoBackgroundPicture) {
    write_picture("backgrd.bmp", 0x336699);
    use_case(0);
    setup_plot_windows(sim, display_state);
    EXPECT_EQ(canvas_pixel(potential_map, 5, 5), 0xEEEEEEu);
}

TEST_F(SetupTest, DisplayHooksWriteTheCautionTheNoticeThatPlottingStopsAndDone) {
    // The hooks receive this record through the untyped context pointer, so the type given to
    // install_display_hooks must be the type context points to. It holds references to the
    // fixture's records and must stay alive as long as the hooks are called.
    struct Records {
        DisplayState& display;
        AtomSprites& sprites;
    } records{display_state, atom_sprites};
    SeriesHooks hooks{};
    hooks.context = &records;
    install_display_hooks<Records>(hooks);
    // These checks are fatal, so a hook left null ends the test here instead of crashing at its
    // call.
    ASSERT_NE(hooks.setup_plot_windows, nullptr);
    ASSERT_NE(hooks.start_trajectory_display, nullptr);
    ASSERT_NE(hooks.draw_trajectory_step, nullptr);
    ASSERT_NE(hooks.write_series_header, nullptr);
    ASSERT_NE(hooks.write_trajectory_label, nullptr);
    ASSERT_NE(hooks.write_done, nullptr);
    // The set-up comes first because the later hooks write into the windows it opens.
    hooks.setup_plot_windows(hooks.context, sim);
    // Another window is made active on purpose: write_done writes into the positions window and
    // must then hand the active window back.
    set_active_window(potential_map);
    hooks.write_done(hooks.context, sim);
    EXPECT_EQ(text_row(positions, 22).substr(44, 4), "Done");
    EXPECT_EQ(active_window(), potential_map);
    hooks.write_mass_caution(hooks.context, sim);
    EXPECT_EQ(text_row(mass_weighted, 10).substr(9, 49), "Caution, The potential Energy surface has shifted");
    hooks.plotting_discontinued(hooks.context, sim);
    for (int unit : {positions, animation, potential_map})
        EXPECT_EQ(text_row(unit, 6).substr(19, 47), "Plotting has been discontinued so we go faster!") << unit;
}

// Colour 6 is one above the first colour used, because each trajectory start lowers it before
// drawing.
TEST(DisplayDefaults, StartWithColourSixAndThePositionsRequest) {
    DisplayState d{};
    display_state_defaults(d);
    EXPECT_EQ(d.trajectory_colour, 6);
    EXPECT_FALSE(d.mass_weighted_open);
    EXPECT_EQ(d.animation_background, 0x000044u);
    EXPECT_EQ(d.window_config.width_pixels, -1);
    EXPECT_EQ(d.window_config.text_rows, -1);
    EXPECT_EQ(d.window_config.colours, 256);
    // The cell width sits above the low 16 bits and the height within them: 10 * 65536 + 18 =
    // 655378.
    EXPECT_EQ(d.window_config.font_cell, 10 << 16 | 18);
    // The title is a fixed field of 80 characters, 17 of text and 63 blanks. The length is given
    // explicitly, so no terminating null is needed.
    EXPECT_EQ(std::string(d.window_config.title, 80), "Positions vs time" + std::string(63, ' '));
}

// Entries are looked up by number, so a shifted table would change colours all over the display.
// Entry 0 colours the map heading, and entry 9 is the black of the tenth trajectory.
TEST(DisplayDefaults, PaletteKeepsTheNamedEntries) {
    struct Entry { int index; Rgb colour; };
    const Entry entries[] = {{0, 0x009F9F}, {4, 0x9F0000}, {9, 0x000000}, {14, 0xFFFFFF}, {15, 0xFF7700},
                             {64, 0x847777}, {72, 0xEC7777}, {88, 0x77EC77}, {104, 0x7777EC}, {255, 0x000000}};
    for (const Entry& e : entries) EXPECT_EQ(ProgramPalette[e.index], e.colour) << e.index;
}

}  // namespace
}  // namespace zx::test
