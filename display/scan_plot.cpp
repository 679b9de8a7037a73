#include "display/scan_plot.h"

#include "core/axis_step.h"
#include "platform/headless_application.h"
#include "platform/services.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <vector>

namespace zx {

namespace {

constexpr int plot_width = 960;
constexpr int plot_height = 640;

// Margins of the plot area inside the picture.
constexpr double left_margin = 88.0, right_margin = 28.0, top_margin = 56.0, bottom_margin = 72.0;

// Colours that stay apart for the usual few curves, and in grey print.
const QColor curve_colours[] = {QColor(0x1f, 0x4e, 0xb4), QColor(0xc8, 0x28, 0x28), QColor(0x2c, 0x8c, 0x3c),
                                QColor(0xe0, 0x80, 0x10), QColor(0x80, 0x40, 0xa0), QColor(0x20, 0x9c, 0xb0),
                                QColor(0x70, 0x50, 0x30), QColor(0x60, 0x60, 0x60)};

QFont plot_font(int pixels, bool bold = false) {
    QFont font("Liberation Sans");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A tick step of 1, 2 or 5 times a power of ten giving about `wanted` ticks.
double tick_step(double span, int wanted) { return one_two_five_step(span / wanted, 1.0); }

QString tick_text(double value, double step) {
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    return QString::number(std::abs(value) < step * 1e-9 ? 0.0 : value, 'f', decimals);
}

struct Axes {
    QRectF area;
    double x_min, x_max;

    double x_pixel(double x) const { return area.left() + (x - x_min) / (x_max - x_min) * area.width(); }
    static double y_value(double y, const QRectF& a) { return a.bottom() - y * a.height(); }
    double y_pixel(double y) const { return y_value(y, area); }
};

Axes axes_for(const ScanPlotData& plot) {
    double lo = INFINITY, hi = -INFINITY;
    for (const ScanCurve& c : plot.curves)
        for (double x : c.x) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    if (!(lo <= hi)) lo = hi = 0.0;
    if (hi - lo < 1e-12) {
        const double half = std::max(0.5, std::abs(lo) * 0.1);
        lo -= half;
        hi += half;
    }
    // Far from 0 a span of a few doubles (E = 1e17 and the next double) is
    // widened to a hundred of them, so that the padding and the ticks are
    // numbers apart.
    const double magnitude = std::max(std::abs(lo), std::abs(hi));
    const double least_span = 100.0 * (std::nextafter(magnitude, INFINITY) - magnitude);
    if (hi - lo < least_span) {
        const double middle = lo / 2 + hi / 2;
        lo = middle - least_span / 2;
        hi = middle + least_span / 2;
    }
    const double pad = 0.04 * (hi - lo);
    return Axes{QRectF(QPointF(left_margin, top_margin), QPointF(plot_width - right_margin, plot_height - bottom_margin)),
                lo - pad, hi + pad};
}

// The x axis's ticks: the multiples of `step` within it, counted rather than
// reached by adding the step again and again (which stands still where the
// step is below the spacing of doubles at x, as between E = 1e17 and the
// next double), each a different number.
constexpr int64_t most_x_ticks = 100;

std::vector<double> x_ticks(const Axes& a, double step) {
    std::vector<double> ticks;
    const double first = std::ceil(a.x_min / step);
    const double count = std::floor(a.x_max / step + 1e-9) - first + 1.0;
    if (!(count >= 1.0 && count <= static_cast<double>(most_x_ticks))) return ticks;
    for (int64_t i = 0; i < static_cast<int64_t>(count); ++i) {
        const double x = (first + static_cast<double>(i)) * step;
        if (x <= a.x_max + step * 1e-9 && (ticks.empty() || x > ticks.back())) ticks.push_back(x);
    }
    return ticks;
}

void draw_grid_and_ticks(QPainter& p, const Axes& a) {
    p.setFont(plot_font(13));
    const QFontMetricsF metrics(p.font());
    const QPen grid(QColor(0xdd, 0xdd, 0xdd), 1.0);
    const QPen ink(Qt::black, 1.0);
    for (int i = 0; i <= 10; ++i) {
        const double y = a.y_pixel(i / 10.0);
        p.setPen(grid);
        p.drawLine(QPointF(a.area.left(), y), QPointF(a.area.right(), y));
        p.setPen(ink);
        p.drawLine(QPointF(a.area.left() - 5, y), QPointF(a.area.left(), y));
        if (i % 2 == 0) {
            const QString text = QString::number(i / 10.0, 'f', 1);
            p.drawText(QPointF(a.area.left() - 9 - metrics.horizontalAdvance(text), y + metrics.ascent() / 2 - 1), text);
        }
    }
    const double step = tick_step(a.x_max - a.x_min, 8);
    double label_end = -INFINITY;  // right end of the last label drawn
    for (const double x : x_ticks(a, step)) {
        const double px = a.x_pixel(x);
        p.setPen(grid);
        p.drawLine(QPointF(px, a.area.top()), QPointF(px, a.area.bottom()));
        p.setPen(ink);
        p.drawLine(QPointF(px, a.area.bottom()), QPointF(px, a.area.bottom() + 5));
        // Long labels (E near 1e17, say) are drawn only where they stay apart.
        const QString text = tick_text(x, step);
        const double width = metrics.horizontalAdvance(text);
        if (px - width / 2 < label_end + 8 || px + width / 2 > plot_width) continue;
        p.drawText(QPointF(px - width / 2, a.area.bottom() + 9 + metrics.ascent()), text);
        label_end = px + width / 2;
    }
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(a.area);
}

void draw_labels(QPainter& p, const ScanPlotData& plot, const Axes& a) {
    p.setPen(Qt::black);
    p.setFont(plot_font(16, true));
    p.drawText(QRectF(0, 8, plot_width, top_margin - 16), Qt::AlignCenter, QString::fromStdString(plot.title));
    p.setFont(plot_font(15));
    p.drawText(QRectF(a.area.left(), plot_height - 34, a.area.width(), 26), Qt::AlignCenter,
               QString::fromStdString(plot.x_label));
    p.save();
    p.translate(22, a.area.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-a.area.height() / 2, -12, a.area.height(), 26), Qt::AlignCenter,
               QString::fromStdString(plot.y_label));
    p.restore();
}

std::vector<size_t> order_by_x(const ScanCurve& c) {
    std::vector<size_t> order(c.x.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) { return c.x[i] < c.x[j]; });
    return order;
}

void draw_curve(QPainter& p, const ScanCurve& c, const Axes& a, const QColor& colour) {
    const std::vector<size_t> order = order_by_x(c);
    QPainterPath line;
    for (size_t k = 0; k < order.size(); ++k) {
        const QPointF point(a.x_pixel(c.x[order[k]]), a.y_pixel(c.probability[order[k]]));
        if (k == 0)
            line.moveTo(point);
        else
            line.lineTo(point);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 2.0));
    p.drawPath(line);
    p.setPen(QPen(colour, 1.4));
    for (size_t i : order) {
        const double x = a.x_pixel(c.x[i]);
        const double low = a.y_pixel(c.low[i]), high = a.y_pixel(c.high[i]);
        p.drawLine(QPointF(x, low), QPointF(x, high));
        p.drawLine(QPointF(x - 4, low), QPointF(x + 4, low));
        p.drawLine(QPointF(x - 4, high), QPointF(x + 4, high));
    }
    p.setBrush(colour);
    for (size_t i : order) p.drawEllipse(QPointF(a.x_pixel(c.x[i]), a.y_pixel(c.probability[i])), 3.5, 3.5);
}

// The legend goes in the corner of the plot area that hides fewest points.
QRectF legend_box(const ScanPlotData& plot, const Axes& a, const QFontMetricsF& metrics) {
    double text_width = 0.0;
    for (const ScanCurve& c : plot.curves)
        text_width = std::max(text_width, metrics.horizontalAdvance(QString::fromStdString(c.label)));
    const double line_height = metrics.height() + 4;
    const QSizeF size(text_width + 52, line_height * static_cast<double>(plot.curves.size()) + 10);
    const QRectF inner = a.area.adjusted(10, 10, -10, -10);
    const QRectF corners[] = {QRectF(inner.topLeft(), size), QRectF(QPointF(inner.right() - size.width(), inner.top()), size),
                              QRectF(QPointF(inner.right() - size.width(), inner.bottom() - size.height()), size),
                              QRectF(QPointF(inner.left(), inner.bottom() - size.height()), size)};
    size_t best = 0;
    int fewest = -1;
    for (size_t k = 0; k < 4; ++k) {
        int hidden = 0;
        for (const ScanCurve& c : plot.curves)
            for (size_t i = 0; i < c.x.size(); ++i) {
                const double x = a.x_pixel(c.x[i]);
                const QRectF bar(QPointF(x - 4, a.y_pixel(c.high[i])), QPointF(x + 4, a.y_pixel(c.low[i])));
                hidden += corners[k].intersects(bar) ? 1 : 0;
            }
        if (fewest < 0 || hidden < fewest) {
            fewest = hidden;
            best = k;
        }
    }
    return corners[best];
}

void draw_legend(QPainter& p, const ScanPlotData& plot, const Axes& a) {
    if (plot.curves.empty()) return;
    p.setFont(plot_font(14));
    const QFontMetricsF metrics(p.font());
    const QRectF box = legend_box(plot, a, metrics);
    p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1.0));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRect(box);
    const double line_height = metrics.height() + 4;
    for (size_t k = 0; k < plot.curves.size(); ++k) {
        const QColor colour = curve_colours[k % std::size(curve_colours)];
        const double y = box.top() + 5 + line_height * (static_cast<double>(k) + 0.5);
        p.setPen(QPen(colour, 2.0));
        p.drawLine(QPointF(box.left() + 8, y), QPointF(box.left() + 36, y));
        p.setBrush(colour);
        p.drawEllipse(QPointF(box.left() + 22, y), 3.5, 3.5);
        p.setPen(Qt::black);
        p.drawText(QPointF(box.left() + 44, y + metrics.ascent() / 2 - 1), QString::fromStdString(plot.curves[k].label));
    }
}

void draw_plot(QPainter& p, const ScanPlotData& plot) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(QRectF(0, 0, plot_width, plot_height), Qt::white);
    const Axes a = axes_for(plot);
    draw_grid_and_ticks(p, a);
    p.save();
    p.setClipRect(a.area.adjusted(-6, -6, 6, 6));
    for (size_t k = 0; k < plot.curves.size(); ++k)
        draw_curve(p, plot.curves[k], a, curve_colours[k % std::size(curve_colours)]);
    p.restore();
    draw_legend(p, plot, a);
    draw_labels(p, plot, a);
}

bool ends_with_svg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".svg";
}

QByteArray svg_bytes(const ScanPlotData& plot) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(plot_width, plot_height));
    generator.setViewBox(QRect(0, 0, plot_width, plot_height));
    generator.setTitle(QString::fromStdString(plot.title));
    generator.setDescription(QStringLiteral("zentrax-batch scan"));
    QPainter painter(&generator);
    draw_plot(painter, plot);
    painter.end();
    return bytes;
}

QByteArray png_bytes(const ScanPlotData& plot) {
    QImage image(plot_width, plot_height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        draw_plot(painter, plot);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A file name in a one-line message: quoted, control characters as \xNN.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

}  // namespace

bool save_scan_plot(const ScanPlotData& plot, const std::string& path, std::string& error) {
    start_headless_application();
    const QByteArray bytes = ends_with_svg(path) ? svg_bytes(plot) : png_bytes(plot);
    if (bytes.isEmpty()) {
        error = "--plot: could not draw " + quoted(path);
        return false;
    }
    std::string reason;
    if (write_whole_file(path, bytes.constData(), static_cast<size_t>(bytes.size()), &reason)) return true;
    error = "--plot: cannot write " + quoted(path) + ": " + reason;
    return false;
}

}  // namespace zx
