// The two pictures show what the program is about: the contour map of a
// collinear A + BC potential surface with a reactive trajectory crossing the
// saddle, and the three atoms as shaded spheres.
#include "resources/pictures.h"

#include "resources/dialog_resources.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace zx {
namespace {

// A London-Eyring-Polanyi surface with Morse singlets and anti-Morse
// triplets, in units of the well depth; distances in Angstroms.
constexpr double well_depth = 1.0;
// In inverse Angstroms: a larger value makes the well narrower and the wall steeper.
constexpr double morse_a = 1.94;
// Here the exponent is 0 and e is 1, the minimum of singlet; trajectory_path lays its two valleys
// along this distance too.
constexpr double bond_length = 0.74;

// Gives -well_depth at bond_length (1 - 2 = -1), rises towards 0 as the atoms part and turns
// positive once e exceeds 2.
double singlet(double r) {
    double e = std::exp(-morse_a * (r - bond_length));
    return well_depth * (e * e - 2.0 * e);
}

// Both terms are positive, so this curve has no well: 1.5 at bond_length, falling towards 0 far
// out.
double triplet(double r) {
    double e = std::exp(-morse_a * (r - bond_length));
    return 0.5 * well_depth * (e * e + 2.0 * e);
}

// Splits each pair's energy into a Coulomb part q (half the sum) and an exchange part j (half the
// difference), then joins them by London's formula. With one bond at 0.74 and the other atom far
// away, q is 0.25 and that pair's j is -1.25; the exchange sum is 1.5625, its root 1.25, and the
// energy -1.0, the depth of a single well.
double collinear_leps_energy(double r_ab, double r_bc) {
    // The atoms lie on one line with B in the middle, so the distance from A to C is the sum of
    // the other two.
    double r[3] = {r_ab, r_bc, r_ab + r_bc};
    double q = 0.0, j[3];
    for (int i = 0; i < 3; ++i) {
        q += 0.5 * (singlet(r[i]) + triplet(r[i]));
        j[i] = 0.5 * (singlet(r[i]) - triplet(r[i]));
    }
    double exchange = 0.5 * ((j[0] - j[1]) * (j[0] - j[1]) + (j[1] - j[2]) * (j[1] - j[2]) +
                             (j[2] - j[0]) * (j[2] - j[0]));
    return q - std::sqrt(exchange);
}

// Both axes share this range. draw_contour_map turns pixels into distances with it and map_point
// turns distances into pixels, so the curve lies on its valleys only while both use the same
// bounds.
constexpr double r_min = 0.35;
constexpr double r_max = 3.2;

// r_ab grows to the right and r_bc upwards, hence the subtraction from the bottom: (0.35, 0.35) is
// the lower left corner and (3.2, 3.2) the upper right.
QPointF map_point(const QRectF& map, double r_ab, double r_bc) {
    return {map.left() + (r_ab - r_min) / (r_max - r_min) * map.width(),
            map.bottom() - (r_bc - r_min) / (r_max - r_min) * map.height()};
}

// Energy band of a pixel: 0 at the bottom of the wells, 12 and above for
// the repulsive wall.
int energy_band(double energy) {
    // Bands are 0.12 of the well depth high: energy -1 gives band 0, three separate atoms at 0
    // give 8.33 and so band 8, and from 0.56 upwards the clamp holds the band at 13.
    double level = (energy + well_depth) / (0.12 * well_depth);
    return std::clamp(static_cast<int>(std::floor(level)), 0, 13);
}

QColor band_colour(int band) {
    // deep blue valleys, green and yellow slopes, red wall
    static const QColor ramp[] = {
        QColor(0x10, 0x20, 0x70), QColor(0x18, 0x38, 0x98), QColor(0x20, 0x58, 0xb8), QColor(0x22, 0x7c, 0xc8),
        QColor(0x20, 0x9c, 0xb8), QColor(0x2c, 0xb0, 0x8c), QColor(0x5c, 0xc0, 0x60), QColor(0x94, 0xcc, 0x48),
        QColor(0xc8, 0xd0, 0x40), QColor(0xe8, 0xb8, 0x38), QColor(0xec, 0x90, 0x30), QColor(0xe4, 0x64, 0x2c),
        QColor(0xd0, 0x3c, 0x2c), QColor(0xa8, 0x20, 0x28)};
    // The ramp has one colour for each band from 0 to 13; a change in the number of bands must
    // reach the ramp, this clamp and the one in energy_band.
    return ramp[std::clamp(band, 0, 13)];
}

// Filled bands with a dark line wherever the band changes.
void draw_contour_map(QImage& image, const QRect& map) {
    const int w = map.width(), h = map.height();
    // The bands are worked out for the whole map first, because the edge test below looks at
    // pixels that come later in the scan.
    std::vector<int> bands(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The half samples the middle of the pixel, not its edge.
            double r_ab = r_min + (x + 0.5) / w * (r_max - r_min);
            // Image rows run downwards while r_bc runs upwards, so row 0 gets the largest r_bc.
            double r_bc = r_min + (h - y - 0.5) / h * (r_max - r_min);
            bands[static_cast<size_t>(y * w + x)] = energy_band(collinear_leps_energy(r_ab, r_bc));
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int band = bands[static_cast<size_t>(y * w + x)];
            // Only the right and lower neighbours are compared, so one side of a boundary darkens
            // and the line stays thin. The bounds tests come first and keep the index inside the
            // vector at the last column and row.
            bool edge = (x + 1 < w && bands[static_cast<size_t>(y * w + x + 1)] != band) ||
                        (y + 1 < h && bands[static_cast<size_t>((y + 1) * w + x)] != band);
            QColor c = edge ? band_colour(band).darker(190) : band_colour(band);
            // Written straight into the image, with no clipping here: the map must lie wholly
            // inside it.
            image.setPixelColor(map.left() + x, map.top() + y, c);
        }
    }
}

// A reactive trajectory: A comes in on a vibrating BC, turns the corner
// over the saddle and leaves as a vibrating AB.
QPainterPath trajectory_path(const QRectF& map) {
    QPainterPath path;
    // 1.02: where the straight legs give way to the arc, whose radius is the remaining 0.28.
    constexpr double corner = bond_length + 0.28;
    constexpr int samples = 120;
    path.moveTo(map_point(map, r_max - 0.15, bond_length));
    for (int i = 0; i <= samples; ++i) {
        double t = double(i) / samples;
        double r_ab = (r_max - 0.15) + t * (corner - (r_max - 0.15));
        // Five and a half periods bring the sine back to 0 at t = 1, so this leg ends at
        // bond_length, exactly where the arc begins.
        double r_bc = bond_length + 0.07 * std::sin(2.0 * M_PI * 5.5 * t);
        path.lineTo(map_point(map, r_ab, r_bc));
    }
    for (int i = 0; i <= 40; ++i) {
        // A quarter circle from -90 to -180 degrees about (corner, corner): it starts at (1.02,
        // 0.74) and ends at (0.74, 1.02), the ends of the two legs.
        double angle = -M_PI / 2.0 - (M_PI / 2.0) * i / 40.0;
        double radius = corner - bond_length;
        path.lineTo(map_point(map, corner + radius * std::cos(angle), corner + radius * std::sin(angle)));
    }
    for (int i = 0; i <= samples; ++i) {
        double t = double(i) / samples;
        double r_bc = corner + t * (r_max - 0.15 - corner);
        // The last factor lets the vibration grow from nothing over the first quarter of the leg,
        // so that the curve leaves the arc without a jolt.
        double r_ab = bond_length + 0.13 * std::sin(2.0 * M_PI * 6.5 * t) * std::min(1.0, 4.0 * t);
        path.lineTo(map_point(map, r_ab, r_bc));
    }
    return path;
}

// The map's pixels must be drawn (draw_contour_map) before the painter opens.
void draw_trajectory_and_border(QPainter& painter, const QRect& map, double pen_width) {
    painter.setClipRect(map);
    painter.setPen(QPen(QColor(255, 255, 255), pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trajectory_path(map));
    // The border lies just outside the map, so the clip that holds the trajectory inside would cut
    // it away.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0xd8, 0xe4, 0xf4), 1));
    painter.drawRect(QRectF(map).adjusted(-0.5, -0.5, 0.5, 0.5));
}

void draw_sphere(QPainter& painter, QPointF centre, double radius, QColor colour, const QString& label,
                 int label_pixels) {
    // The focal point sits up and to the left, about 0.6 of the radius from the centre, which puts
    // the highlight there.
    QRadialGradient shade(centre, radius, centre + QPointF(-0.4 * radius, -0.45 * radius));
    shade.setColorAt(0.0, QColor(255, 255, 255));
    shade.setColorAt(0.25, colour.lighter(130));
    shade.setColorAt(0.8, colour);
    shade.setColorAt(1.0, colour.darker(260));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(centre, radius, radius);
    // Leaves before the font is touched, so label_pixels matters only when there is a label.
    if (label.isEmpty()) return;
    QFont font("Liberation Sans");
    font.setPixelSize(label_pixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
                     label);
}

void fill_background(QPainter& painter, const QRect& area) {
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0.0, QColor(0x0a, 0x16, 0x32));
    sky.setColorAt(1.0, QColor(0x1c, 0x3a, 0x66));
    painter.fillRect(area, sky);
}

void draw_text(QPainter& painter, const QRectF& place, int pixels, bool bold, QColor colour, const QString& text,
               int flags = Qt::AlignLeft | Qt::AlignTop) {
    QFont font("Liberation Sans");
    font.setPixelSize(pixels);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(place, flags, text);
}

// Places given in the picture's own size, drawn at any size: places and
// rectangles stretch with the picture, radii and letters with its smaller
// scale, so that round things stay round.
struct Layout {
    double sx, sy;
    QPointF at(double x, double y) const { return {x * sx, y * sy}; }
    QRectF box(double x, double y, double w, double h) const { return {x * sx, y * sy, w * sx, h * sy}; }
    // At 1200 x 400 the splash has sx = 2 and sy = 1: a radius of 24 stays 24, while a box 420
    // wide becomes 840.
    double size(double length) const { return length * std::min(sx, sy); }
    // At least 1, since Qt does not accept a font pixel size of 0.
    int pixels(double length) const { return std::max(1, static_cast<int>(std::lround(size(length)))); }
};

QImage draw_splash(QSize size) {
    const Layout l{size.width() / 600.0, size.height() / 400.0};
    // A new QImage holds undefined pixels; fill_background must cover it all before anything else
    // is drawn.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    fill_background(painter, image.rect());

    // The shadow: the same word in translucent black, 3 units right and down, drawn first so that
    // the title covers it.
    draw_text(painter, l.box(31, 17, 420, 90), l.pixels(76), true, QColor(0, 0, 0, 120), "Zentrax");
    draw_text(painter, l.box(28, 14, 420, 90), l.pixels(76), true, QColor(0xf4, 0xf0, 0xe0), "Zentrax");
    draw_text(painter, l.box(30, 106, 420, 24), l.pixels(17), false, QColor(0xa8, 0xc8, 0xf0),
              QString::fromUtf8("Molecular dynamics of A + BC \u2192 AB + C"));

    const QRect map = l.box(30, 142, 236, 190).toRect();
    // draw_contour_map writes to the image itself, so the painter is closed meanwhile; begin
    // starts with default settings, and the hints have to be set again.
    painter.end();
    draw_contour_map(image, map);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw_trajectory_and_border(painter, map, l.size(2.0));
    draw_text(painter, QRectF(map.left(), map.bottom() + l.size(3), map.width(), l.size(14)), l.pixels(11), false,
              QColor(0xa8, 0xc8, 0xf0), QString::fromUtf8("r(B\u2013C)  \u2192"), Qt::AlignRight | Qt::AlignTop);

    // The atoms: A approaching the molecule BC.
    const double row = 292;
    painter.setPen(QPen(QColor(0xa8, 0xc8, 0xf0), l.size(2), Qt::DashLine));
    painter.drawLine(l.at(366, row), l.at(420, row));
    painter.setBrush(QColor(0xa8, 0xc8, 0xf0));
    painter.setPen(Qt::NoPen);
    const QPointF tip = l.at(432, row);
    QPointF head[] = {tip, tip + QPointF(-l.size(14), -l.size(7)), tip + QPointF(-l.size(14), l.size(7))};
    painter.drawPolygon(head, 3);
    draw_sphere(painter, l.at(336, row), l.size(24), QColor(0xc8, 0x30, 0x30), "A", l.pixels(20));
    // C is placed from B by size, not by at: the radii 36 and 24 leave a gap of 2 in the 62
    // between centres, and a stretched picture does not pull the molecule apart.
    const QPointF b = l.at(490, row);
    draw_sphere(painter, b, l.size(36), QColor(0x2c, 0x9c, 0x50), "B", l.pixels(26));
    draw_sphere(painter, b + QPointF(l.size(62), 0), l.size(24), QColor(0x30, 0x58, 0xd0), "C", l.pixels(20));

    draw_text(painter, l.box(280, 350, 312, 44), l.pixels(12), false, QColor(0xc8, 0xd8, 0xf0),
              "Classical trajectories of three atoms\non a model potential energy surface",
              Qt::AlignRight | Qt::AlignTop);
    return image;
}

QImage draw_decorative(QSize size) {
    const Layout l{size.width() / 100.0, size.height() / 120.0};
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    fill_background(painter, image.rect());
    // Whole pixels, as the contour map is filled pixel by pixel.
    const QRect map = l.box(6, 6, 88, 78).toRect();
    painter.end();
    draw_contour_map(image, map);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw_trajectory_and_border(painter, map, l.size(1.3));
    const double row = 102;
    draw_sphere(painter, l.at(20, row), l.size(9), QColor(0xc8, 0x30, 0x30), "", 0);
    const QPointF b = l.at(62, row);
    draw_sphere(painter, b, l.size(13), QColor(0x2c, 0x9c, 0x50), "", 0);
    // The offset 22 is the sum of the radii 13 and 9, so the two spheres touch at any scale.
    draw_sphere(painter, b + QPointF(l.size(22), 0), l.size(9), QColor(0x30, 0x58, 0xd0), "", 0);
    return image;
}

}  // namespace

QImage picture_resource(int picture_id, QSize size) {
    QSize nominal;
    QImage (*draw)(QSize) = nullptr;
    if (picture_id == splash_picture_id) {
        nominal = QSize(600, 400);
        draw = draw_splash;
    } else if (picture_id == decorative_picture_id) {
        nominal = QSize(100, 120);
        draw = draw_decorative;
    } else {
        return QImage();
    }
    // A default QSize counts as empty, as does one with a side of 0 or less; it is replaced before
    // the lookup, so it shares its entry with the nominal size.
    if (size.isEmpty()) size = nominal;
    // Drawn once per size asked for.
    static std::mutex lock;
    static std::map<std::tuple<int, int, int>, QImage> drawn;
    // Held while drawing too: a second thread asking for the same picture waits and then finds it
    // drawn.
    std::lock_guard<std::mutex> guard(lock);
    // A new key gets a null image, which the next line takes as not yet drawn. Entries stay until
    // the program ends, one for each size asked for.
    QImage& image = drawn[{picture_id, size.width(), size.height()}];
    if (image.isNull()) image = draw(size);
    return image;
}

}  // namespace zx
