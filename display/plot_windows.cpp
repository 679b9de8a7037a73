#include "display/plot_windows.h"

#include <algorithm>

#include <cstring>

#include "core/records.h"
#include "display/contour.h"
#include "display/plots.h"

namespace zx {

namespace {

constexpr Rgb start_up_white = 0xFFFFFF;

bool three_atom_series(const Simulation& s) { return is_three_atom_case(s.run.case_code); }

void write_text_at(int row, int column, const char* text) {
    set_text_position(row, column);
    output_text(text, static_cast<int>(std::strlen(text)));
}

// Clears the active window to `background`, with the palette installed
// before and after so that the clear and everything after it use it.
void clear_active_window(Rgb background) {
    apply_program_palette();
    set_background_rgb(background);
    clear_window();
    apply_program_palette();
}

void write_axis_labels(const Simulation& s) {
    if (three_atom_series(s)) {
        write_text_at(8, 1, "r_C");
        write_text_at(10, 1, "r_B");
        write_text_at(20, 1, "r_A");
    } else {
        write_text_at(13, 1, "r_B");
        write_text_at(8, 1, "r_A");
    }
    write_text_at(30, 20, "Time ----->");
    set_text_position(5, 2);
}

void setup_positions(const Simulation& s) {
    set_active_window(static_cast<int>(PlotWindow::Positions));
    clear_active_window(plot_background_rgb);
    set_text_colour_index(0);
    write_axis_labels(s);
}

void setup_animation(const Simulation& s) {
    const int unit = static_cast<int>(PlotWindow::Animation);
    if (!s.run.display_setup_done) open_window(unit, "Animation");
    set_window_geometry(unit, WindowState::place, 3, 2, 30, 70);
    apply_program_palette();
    set_active_window(unit);
    clear_active_window(animation_background_rgb);
    set_background_rgb(animation_background_rgb);
}

void setup_mass_weighted(Simulation& s, DisplayState& d) {
    const int unit = static_cast<int>(PlotWindow::MassWeighted);
    if (!three_atom_series(s)) {
        if (d.mass_weighted_open) close_window(unit);
        d.mass_weighted_open = false;
        return;
    }
    if (!d.mass_weighted_open) {
        open_window(unit, "Plot On Mass Weighted Potential Surface");
        d.mass_weighted_open = true;
    }
    set_window_geometry(unit, WindowState::place, 6, 4, 20, 88);
    set_active_window(unit);
    apply_program_palette();
    set_background_rgb(plot_background_rgb);
    clear_window();
    load_image("backgrd1.bmp", 0, 0);
    apply_program_palette();
    draw_surface_map(s, true);
}

void setup_potential_map(Simulation& s) {
    const int unit = static_cast<int>(PlotWindow::PotentialMap);
    if (!s.run.display_setup_done) open_window(unit, "Plot On Potential Surface");
    set_window_geometry(unit, WindowState::place, 8, 6, 25, 85);
    set_active_window(unit);
    apply_program_palette();
    set_background_rgb(plot_background_rgb);
    clear_window();
    if (three_atom_series(s)) load_image("backgrd.bmp", 0, 0);
    apply_program_palette();
    if (three_atom_series(s)) {
        draw_surface_map(s, false);
    } else {
        draw_two_atom_well();
    }
}

}  // namespace

const Rgb ProgramPalette[256] = {
    0x009F9F, 0x9F009F, 0x9F9F00, 0x009F00, 0x9F0000, 0x00009F, 0x9F00FF, 0x00FFFF,
    0xFF7F00, 0x000000, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0xFFFFFF, 0xFF7700,
    0x001008, 0x00BDBD, 0x101008, 0x102100, 0x182118, 0x182131, 0x182900, 0x212163,
    0x213110, 0x214218, 0x291808, 0x294208, 0x294A18, 0x313108, 0x313129, 0x313942,
    0x314200, 0x314210, 0x392108, 0x393921, 0x394218, 0x394A29, 0x395229, 0x395A18,
    0x423929, 0x424210, 0x424A18, 0x425208, 0x425218, 0x425A29, 0x4A5221, 0x4A5A4A,
    0x4A6321, 0x524229, 0x524242, 0x526342, 0x5A3908, 0x5A5A10, 0x5A6B29, 0x6363A5,
    0x63734A, 0x6B636B, 0x735221, 0x735A42, 0x7B734A, 0x846B29, 0x848473, 0x00FF00,
    0x847777, 0x917777, 0x9E7777, 0xAB7777, 0xB87777, 0xC57777, 0xD27777, 0xDF7777,
    0xEC7777, 0x848484, 0x8C3900, 0x8C5A08, 0x8C8C9C, 0x94847B, 0x9C7310, 0x00FF00,
    0x778477, 0x779177, 0x779E77, 0x77AB77, 0x77B877, 0x77C577, 0x77D277, 0x77DF77,
    0x77EC77, 0x9C949C, 0xAD6308, 0xAD6B21, 0xAD6B42, 0xAD8452, 0xB53900, 0x00FF00,
    0x777784, 0x777791, 0x77779E, 0x7777AB, 0x7777B8, 0x7777C5, 0x7777D2, 0x7777DF,
    0x7777EC, 0xB54A08, 0xB55208, 0xB55A10, 0xB56B00, 0xB58408, 0xB58429, 0xB5AD8C,
    0xB5B5B5, 0xBD0000, 0xBD4A00, 0xBD6308, 0xBD8408, 0xBD9473, 0xBDBD00, 0xC65208,
    0xC66300, 0xC66B08, 0xC68C08, 0xC69C4A, 0xC6C6C6, 0xCE6308, 0xCE6B10, 0xCE7B00,
    0xCE7B08, 0xCE9C29, 0xCEC6B5, 0xCECED6, 0xD67308, 0xD67B21, 0xD68408, 0xD68439,
    0xD69421, 0xDE7B08, 0xDEA510, 0xDEA521, 0xDEA542, 0xDEBD84, 0xDED6C6, 0xDED6DE,
    0xDEDED6, 0xDEE7C6, 0xDEE7D6, 0xDEE7E7, 0xE78408, 0xE78C08, 0xE79C4A, 0xE7B529,
    0xE7B531, 0xE7B539, 0xE7B542, 0xE7C68C, 0xE7D6DE, 0xE7DED6, 0xE7DEDE, 0xE7DEE7,
    0xE7E7CE, 0xE7E7DE, 0xE7E7E7, 0xE7E7EF, 0xE7EFD6, 0xE7EFE7, 0xE7EFEF, 0xEF9408,
    0xEF9C42, 0xEFAD29, 0xEFAD31, 0xEFAD39, 0xEFAD42, 0xEFB531, 0xEFB55A, 0xEFB584,
    0xEFBD6B, 0xEFC69C, 0xEFD6D6, 0xEFDEDE, 0xEFDEE7, 0xEFE7C6, 0xEFE7CE, 0xEFE7E7,
    0xEFEFE7, 0xF79C29, 0xF7A510, 0xF7A542, 0xF7AD21, 0xF7AD39, 0xF7B529, 0xF7B531,
    0xF7B539, 0xF7C65A, 0xF7CE73, 0xF7CEAD, 0xF7D69C, 0xF7DE9C, 0xF7DEAD, 0xF7DEBD,
    0xF7DEDE, 0xF7E773, 0xF7E784, 0xF7E78C, 0xF7E7B5, 0xF7E7DE, 0xF7E7E7, 0xF7EFE7,
    0xF7EFEF, 0xF7EFF7, 0xF7F7B5, 0xF7F7CE, 0xF7F7D6, 0xF7F7F7, 0xF7F7FF, 0xF7FFDE,
    0xF7FFEF, 0xF7FFFF, 0xFF0000, 0xFFBD39, 0xFFBD52, 0xFFE7BD, 0xFFE7D6, 0xFFE7E7,
    0xFFEFEF, 0xFFEFF7, 0xFFF7DE, 0xFFF7E7, 0xFFF7EF, 0xFFF7F7, 0xFFFFCE, 0xFFFFDE,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0xBF0000, 0x00BF00,
    0xBFBF00, 0x0000BF, 0xBF00BF, 0x00BFBF, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00,
    0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
};

DisplayState default_display_state() {
    DisplayState d{};
    display_state_defaults(d);
    return d;
}

void display_state_defaults(DisplayState& d) {
    d.trajectory_colour = 6;
    d.mass_weighted_open = false;
    d.animation_background = animation_background_rgb;
    request_configured_window(d.window_config, "Positions vs time");
}

void request_configured_window(WindowConfig& w, const char* title) {
    w.width_pixels = -1;
    w.height_pixels = -1;
    w.text_columns = -1;
    w.text_rows = -1;
    w.colours = 256;
    w.font_cell = (10 << 16) | 18;
    std::memset(w.title, ' ', sizeof w.title);
    std::memcpy(w.title, title, std::min(std::strlen(title), sizeof w.title));
}

void configure_active_window(WindowConfig& config, const char* title) {
    request_configured_window(config, title);
    // A refused request comes back adjusted; the second attempt takes it.
    if (!configure_window(config)) configure_window(config);
}

void apply_program_palette() { remap_palette(ProgramPalette); }

void set_up_positions_window(DisplayState& d) {
    // The tile: the positions over the mass-weighted plot, the potential
    // map over the animation, so that the two columns are about as high.
    auto unit = [](PlotWindow w) {
        TileEntry entry;
        entry.unit = static_cast<int>(w);
        return entry;
    };
    set_tile_columns({{unit(PlotWindow::Positions), unit(PlotWindow::MassWeighted)},
                      {unit(PlotWindow::PotentialMap), unit(PlotWindow::Animation)}});
    set_active_window(0);
    configure_active_window(d.window_config, "Positions vs time");
    set_window_geometry(0, WindowState::place, 0, 0, 25, 70);
}

void prepare_positions_window() { clear_active_window(start_up_white); }

void setup_plot_windows(Simulation& s, DisplayState& d) {
    s.trajectory.line_restart = true;
    setup_positions(s);
    setup_animation(s);
    setup_mass_weighted(s, d);
    setup_potential_map(s);
    arrange_windows();
}

}  // namespace zx
