// Cost of the drawing primitives, called from a run thread while the frame
// shows the windows and repaints them (offscreen platform).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include <QApplication>
#include <QMetaObject>

#include "platform/bmp.h"
#include "platform/inspection.h"
#include "platform/window.h"

namespace {

// A 37 x 37 sprite in 8-bit BMP layout, like the atom sprites.
std::vector<uint8_t> sprite_bmp() {
    const int size = 37;
    uint32_t table[256];
    // Palette entries are laid out as 0xRRGGBB: index 100 gives red 50, green 155, blue 100, that
    // is 0x329B64.
    for (int i = 0; i < 256; ++i) table[i] = uint32_t(i / 2) << 16 | uint32_t(255 - i) << 8 | uint32_t(i);
    std::vector<uint8_t> indices(size * size);
    // The index is seven times the distance from the centre pixel (18, 18): 0 there and 178 in the
    // corners, which still fits in 8 bits. Rows are stored last first.
    for (int row = 0; row < size; ++row)
        for (int x = 0; x < size; ++x) indices[size_t(size - 1 - row) * size + x] = uint8_t(std::hypot(x - 18, row - 18) * 7);
    return zx::encode_bmp8(indices.data(), size, size, table, 256);
}

// Encoded once before main starts, so no benchmark pays for it.
const std::vector<uint8_t> sprite = sprite_bmp();

void BM_LineToFewPixels(benchmark::State& state) {
    zx::set_active_window(10);
    zx::set_colour_index(5);
    zx::move_to(100, 100);
    bool out = false;
    // The end point alternates between (100, 100) and (105, 103), so the cost is that of the call
    // rather than of many pixels.
    for (auto _ : state) {
        zx::line_to(out ? 105 : 100, out ? 103 : 100);
        out = !out;
    }
}
BENCHMARK(BM_LineToFewPixels);

void BM_PutImageSprite37(benchmark::State& state) {
    zx::set_active_window(11);
    int x = 0;
    for (auto _ : state) {
        zx::put_image(300 + x, 200, sprite.data(), sprite.size());
        // The sprite steps through 20 places, x from 300 to 357, overlapping the one before it
        // except at the jump back.
        x = (x + 3) % 60;
    }
}
BENCHMARK(BM_PutImageSprite37);

void BM_OutputText55(benchmark::State& state) {
    zx::set_active_window(6);
    const char* text = "Trajectory    12   energy=  18.000  impact = 0.5000   ";   // 55 characters
    for (auto _ : state) {
        // Set again on each pass so that the text lands on the same place; its cost is part of the
        // figure.
        zx::set_text_position(5, 1);
        zx::output_text(text, 55);
    }
}
BENCHMARK(BM_OutputText55);

void BM_FloodFillWholeWindow(benchmark::State& state) {
    zx::set_active_window(12);
    bool flip = false;
    for (auto _ : state) {
        // The colour changes on each pass, so a fill never repeats the colour of the fill before
        // it.
        zx::set_colour_rgb(flip ? 0xDDDDDD : 0xCCCCCC);
        zx::flood_fill_rgb(10, 10, 0x000001);
        flip = !flip;
    }
    state.counters["pixels"] = zx::canvas_width(12) * zx::canvas_height(12);
}
BENCHMARK(BM_FloodFillWholeWindow)->Unit(benchmark::kMillisecond);

// What one plotted sample of a trajectory draws: path and position lines in
// three windows, three atom sprites.
void BM_PlottedSample(benchmark::State& state) {
    int t = 0;
    for (auto _ : state) {
        zx::set_active_window(10);
        zx::set_colour_index(5);
        // Targets stay within x 200 to 499 and y 150 to 249 however long the run; at t = 299 the
        // second one wraps back to x = 200.
        for (int i = 0; i < 4; ++i) zx::line_to(200 + (t + i) % 300, 150 + (t + 2 * i) % 100);
        zx::set_active_window(12);
        zx::set_colour_index(5);
        for (int i = 0; i < 3; ++i) zx::line_to(200 + (t + i) % 300, 150 + (t + 3 * i) % 100);
        zx::set_active_window(6);
        zx::set_colour_index(5);
        for (int i = 0; i < 3; ++i) zx::line_to(30 + (t + i) % 600, 175 + (i * 20) % 60);
        zx::set_active_window(11);
        for (int i = 0; i < 3; ++i) zx::put_image(300 + 30 * i, 180 + t % 40, sprite.data(), sprite.size());
        ++t;
    }
}
BENCHMARK(BM_PlottedSample);

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is constructed, because Qt picks its platform there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    zx::open_frame();
    zx::open_window(11, "Animation");
    zx::open_window(12, "Plot On Mass Weighted Potential Surface");
    zx::open_window(10, "Plot On Potential Surface");
    // The main thread must stay in the event loop to repaint, so the benchmarks draw from a second
    // thread. The queued call makes the exit run on the main thread.
    std::thread run([] {
        benchmark::RunSpecifiedBenchmarks();
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    int status = app.exec();
    // Joined before the frame closes, so that no benchmark is still drawing into it.
    run.join();
    zx::close_frame();
    benchmark::Shutdown();
    return status;
}
