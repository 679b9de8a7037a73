// The batch runner's images: the four windows as the print saves them.
#include <filesystem>
#include <fstream>

#include <QImage>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/surface.h"
#include "display/batch_images.h"
#include "display/case_line.h"
#include "display/plots.h"
#include "tests/display/display_fixture.h"

namespace zx::test {
namespace {

namespace fs = std::filesystem;

class BatchImages : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        folder_ = fs::temp_directory_path() / ("zentrax_images_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        open_headless_display();
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A series start and a few samples of one trajectory.
    void draw_a_little(int case_code) {
        use_case(case_code);
        begin_headless_series_display();
        TrajectoryState& t = sim.trajectory;
        t.position[0][0] = 6;
        t.position[1][0] = 2;
        t.start_r_ab = 6;
        t.start_r_bc = 2;
        t.line_restart = true;
        start_trajectory_display();
        for (int i = 0; i < 20; ++i) {
            draw_trajectory_step();
            t.previous_time = t.time;
            t.time += 0.05;
            t.position[0][0] -= 0.1f;
        }
    }

    fs::path folder_;
};

TEST_F(BatchImages, SavesTheFourWindowsFromPixelOneOneToSixHundredFourHundred) {
    draw_a_little(4);
    std::string error;
    ASSERT_TRUE(save_batch_images(folder_.string(), error)) << error;
    const int units[] = {surface, positions, mass_weighted, animation};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "md_image" + std::to_string(i + 1) + ".bmp";
        QImage image(QString::fromStdString((folder_ / name).string()));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.width(), 600) << name;
        EXPECT_EQ(image.height(), 400) << name;
        for (auto [x, y] : {std::pair{0, 0}, {91, 39}, {108, 240}, {300, 197}, {599, 399}})
            EXPECT_EQ(image.pixel(x, y) & 0xFFFFFFu, surface_pixel(units[i], x + 1, y + 1)) << name << " " << x << "," << y;
    }
    EXPECT_EQ(active_window(), surface);
}

TEST_F(BatchImages, TwoAtomReactionsHaveNoMassWeightedImage) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "md_image3.bmp") << "left over";
    draw_a_little(0);
    std::string error;
    ASSERT_TRUE(save_batch_images(folder_.string(), error)) << error;
    EXPECT_TRUE(fs::exists(folder_ / "md_image1.bmp"));
    EXPECT_TRUE(fs::exists(folder_ / "md_image2.bmp"));
    EXPECT_FALSE(fs::exists(folder_ / "md_image3.bmp"));
    EXPECT_TRUE(fs::exists(folder_ / "md_image4.bmp"));
}

TEST_F(BatchImages, UnwritableFolderIsReported) {
    draw_a_little(4);
    fs::create_directories(folder_);
    std::ofstream(folder_ / "file") << "x";
    std::string error;
    EXPECT_FALSE(save_batch_images((folder_ / "file").string(), error));
    EXPECT_NE(error.find("md_image1.bmp"), std::string::npos);
}

}  // namespace
}  // namespace zx::test
