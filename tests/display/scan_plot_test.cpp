// The plot of a scan, written as SVG and PNG and opened back.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QImage>
#include <QSvgRenderer>

#include <unistd.h>

#include <gtest/gtest.h>

#include "display/scan_plot.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

// Two excitation functions of six points, one rising past the other.
ScanPlotData two_curves() {
    ScanPlotData plot;
    plot.title = "Excitation function, case 22";
    plot.x_label = "Collision energy E (kcal/mole)";
    plot.y_label = "Reaction probability P (95 % Wilson interval)";
    for (int c = 0; c < 2; ++c) {
        ScanCurve curve;
        curve.label = c == 0 ? "transition state 0 (early)" : "transition state 100 (late)";
        for (int i = 0; i < 6; ++i) {
            // The probabilities rise to 0.5 on the first curve and 0.75 on the second; both start
            // from zero at energy 10.
            const double p = (c == 0 ? 0.1 : 0.15) * i;
            curve.x.push_back(10.0 + 4.0 * i);
            curve.probability.push_back(p);
            // The clamp acts at i = 0, where p - 0.05 would be negative; the upper bound is never
            // reached, as the largest value is 0.75 + 0.05 = 0.8.
            curve.low.push_back(std::max(0.0, p - 0.05));
            curve.high.push_back(std::min(1.0, p + 0.05));
        }
        plot.curves.push_back(curve);
    }
    return plot;
}

class ScanPlotFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder_ = fs::temp_directory_path() / ("zentrax_scan_plot_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an interrupted run is emptied first; the
        // check for leftover files relies on this.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A file that cannot be opened yields an empty string, so the content checks fail instead of
    // passing unnoticed.
    std::string text_of(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder_;
};

TEST_F(ScanPlotFile, SvgHoldsTheAxisLabelsAndLegendAndRendersBack) {
    const fs::path path = folder_ / "ef.svg";
    std::string error;
    ASSERT_TRUE(save_scan_plot(two_curves(), path.string(), error)) << error;
    const std::string svg = text_of(path);
    // The search works just as long as the writer keeps labels as text and does not turn letters
    // into outlines.
    for (const char* text : {"Collision energy E (kcal/mole)", "Reaction probability P (95 % Wilson interval)",
                             "transition state 0 (early)", "transition state 100 (late)", "Excitation function"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    // Finding the strings does not prove well-formed SVG, so the file is also parsed by a real
    // renderer.
    QSvgRenderer renderer(QString::fromStdString(path.string()));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_GT(renderer.defaultSize().width(), 400);
    EXPECT_GT(renderer.defaultSize().height(), 300);
}

TEST_F(ScanPlotFile, PngHasBothCurvesColours) {
    const fs::path path = folder_ / "ef.png";
    std::string error;
    ASSERT_TRUE(save_scan_plot(two_curves(), path.string(), error)) << error;
    QImage image(QString::fromStdString(path.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 400);
    EXPECT_GT(image.height(), 300);
    // White, black and grey have equal red and blue and therefore count for neither curve, which
    // leaves out the paper, axes and text in those shades.
    int bluish = 0, reddish = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            bluish += c.blue() > 150 && c.red() < 80;
            reddish += c.red() > 150 && c.blue() < 80;
        }
    EXPECT_GT(bluish, 500);
    EXPECT_GT(reddish, 500);
}

TEST_F(ScanPlotFile, ALinkOfThatNameIsReplacedNotFollowed) {
    const fs::path victim = folder_ / "victim.txt";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the link is made.
    std::ofstream(victim) << "keep";
    const fs::path path = folder_ / "plot.svg";
    fs::create_symlink(victim, path);
    std::string error;
    ASSERT_TRUE(save_scan_plot(two_curves(), path.string(), error)) << error;
    // Opening the link for writing would have truncated its target; the plot must take the place
    // of the link itself.
    EXPECT_EQ(text_of(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_NE(text_of(path).find("<svg"), std::string::npos);
}

TEST_F(ScanPlotFile, UnwritablePlacesAreReported) {
    std::string error;
    EXPECT_FALSE(save_scan_plot(two_curves(), (folder_ / "missing" / "p.svg").string(), error));
    EXPECT_NE(error.find("--plot: cannot write '" + (folder_ / "missing" / "p.svg").string() + "': "), std::string::npos) << error;
    // A directory under the target name makes the final write fail even though the parent folder
    // exists, unlike the first case.
    fs::create_directories(folder_ / "taken.png");
    EXPECT_FALSE(save_scan_plot(two_curves(), (folder_ / "taken.png").string(), error));
    EXPECT_NE(error.find("--plot: cannot write '" + (folder_ / "taken.png").string() + "': "), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A failed save may leave neither a partial or temporary file nor a newly created parent
    // folder.
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_TRUE(entry.path().filename() == "taken.png") << entry.path() << " left behind";
}

}  // namespace
}  // namespace zx::test
