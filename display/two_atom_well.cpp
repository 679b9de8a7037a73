// The two-atom Morse well drawn as nested squares around B at (335, 170).
#include "core/surface.h"
#include "display/pixels.h"
#include "display/plots.h"
#include "platform/window.h"

namespace zx {

void fill_turning_point_square(float energy, bool inner) {
    const double r = inner ? two_atom_inner_turning_point(energy) : two_atom_outer_turning_point(energy);
    const double h = 33 * r;
    fill_rectangle(to_pixel(335 - h), to_pixel(170 - h), to_pixel(335 + h), to_pixel(170 + h));
}

void draw_two_atom_well() {
    struct Square { Rgb colour; float energy; bool inner; };
    // Later squares cover earlier ones: grey rings outside, red towards B.
    static const Square squares[] = {
        {0xCCCCCC, -3, false}, {0xAAAAAA, -7, false}, {0xCCCCCC, -7, true}, {0xFFFFFF, -3, true},
        {0xFFCCCC, 0, true},   {0xFFAAAA, 20, true},  {0xFF7777, 40, true},
    };
    for (const Square& square : squares) {
        set_colour_rgb(square.colour);
        fill_turning_point_square(square.energy, square.inner);
    }
    set_colour_index(4);
    fill_rectangle(330, 165, 340, 175);
}

}  // namespace zx
