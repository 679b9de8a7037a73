// Run-time services: text files, folders, programs, angles, data files,
// help pages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <QDir>

#include "platform/services.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// A fresh folder of its own under the system's temporary folder.
class Folder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(temporary_folder()) / ("zx_services_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out << bytes;
        return (dir / name).string();
    }
    fs::path dir;
};

TEST_F(Folder, ReadsLinesWithoutLineEndsAndWithALastUnendedLine) {
    std::string path = write("messages.txt", "first\r\nsecond\n\nlast");
    std::vector<std::string> lines{"stale"};
    ASSERT_TRUE(read_text_lines(path, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "last"}));
}

TEST_F(Folder, ReadingIsBoundedOnBinaryAndHugeFiles) {
    std::string binary("a\0b\nc", 5);
    std::vector<std::string> lines;
    ASSERT_TRUE(read_text_lines(write("binary", binary), lines));
    EXPECT_EQ(lines[0], std::string("a\0b", 3));
    ASSERT_TRUE(read_text_lines(write("long", std::string(200000, 'x') + "\nnext"), lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 65536u) << "a line is cut, the next one still read";
    EXPECT_EQ(lines[1], "next");
    ASSERT_TRUE(read_text_lines(write("many", std::string(1000, '\n')), lines, 96));
    EXPECT_EQ(lines.size(), 96u);
}

TEST_F(Folder, MissingFileOrFolderIsNotRead) {
    std::vector<std::string> lines{"stale"};
    EXPECT_FALSE(read_text_lines((dir / "missing.txt").string(), lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(read_text_lines(dir.string(), lines));
}

TEST_F(Folder, DeletesExactlyTheFilesMatchingThePattern) {
    for (const char* name : {"md_image1.bmp", "md_image4.bmp", "md_imageX.bmp", "md_image10.bmp", "md_image1.bmp.txt",
                             "other.bmp"})
        write(name, "x");
    fs::create_directory(dir / "md_image2.bmp");   // a folder is left alone
    EXPECT_EQ(delete_matching_files(dir.string(), "md_image?.bmp"), 3);
    EXPECT_FALSE(fs::exists(dir / "md_image1.bmp"));
    EXPECT_FALSE(fs::exists(dir / "md_imageX.bmp"));
    EXPECT_TRUE(fs::exists(dir / "md_image10.bmp"));
    EXPECT_TRUE(fs::exists(dir / "md_image1.bmp.txt"));
    EXPECT_TRUE(fs::exists(dir / "md_image2.bmp"));
    EXPECT_EQ(delete_matching_files(dir.string(), "*.bmp"), 2);
    EXPECT_EQ(delete_matching_files((dir / "missing").string(), "*"), 0);
}

TEST_F(Folder, ReadWritableFilesOnly) {
    EXPECT_TRUE(file_is_read_writable(write("md_image1.bmp", "BM")));
    EXPECT_FALSE(file_is_read_writable((dir / "missing.bmp").string()));
    EXPECT_FALSE(file_is_read_writable(dir.string()));
    std::string locked = write("locked.bmp", "BM");
    fs::permissions(locked, fs::perms::owner_read);
    if (geteuid() != 0) {   // root may write anything
        EXPECT_FALSE(file_is_read_writable(locked));
    }
}

TEST(Programs, RunAndWaitGivesTheExitStatusOrMinusOne) {
    EXPECT_EQ(run_and_wait("true", {}), 0);
    EXPECT_EQ(run_and_wait("false", {}), 1);
    // Arguments reach the program as they are: no shell splits or expands them.
    EXPECT_EQ(run_and_wait("test", {"a b*", "=", "a b*"}), 0);
    EXPECT_EQ(run_and_wait("test", {"$HOME", "=", QDir::homePath().toStdString()}), 1);
    EXPECT_EQ(run_and_wait("zentrax-no-such-program", {}), -1);
    EXPECT_EQ(run_and_wait("", {}), -1);
}

TEST(Programs, StartDetachedTellsWhenItCannotStart) {
    EXPECT_TRUE(start_detached("true", {}));
    EXPECT_FALSE(start_detached("zentrax-no-such-program", {"x"}));
}

struct AngleCase {
    const char* name;
    double degrees, sine, cosine;
};

class Angles : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Angles, SineAndCosineInDegrees) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(sin_degrees(c.degrees), c.sine, 1e-15);
    EXPECT_NEAR(cos_degrees(c.degrees), c.cosine, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Table, Angles,
                         ::testing::Values(AngleCase{"zero", 0, 0, 1}, AngleCase{"thirty", 30, 0.5, std::sqrt(3.0) / 2},
                                           AngleCase{"right", 90, 1, 0}, AngleCase{"straight", 180, 0, -1},
                                           AngleCase{"three_quarters", 270, -1, 0}, AngleCase{"full_turn", 360, 0, 1},
                                           AngleCase{"negative", -90, -1, 0}, AngleCase{"two_turns_and_45", 765, std::sqrt(0.5), std::sqrt(0.5)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Angles, QuarterTurnsAreExact) {
    EXPECT_EQ(sin_degrees(180.0), 0.0);
    EXPECT_EQ(cos_degrees(90.0), 0.0);
    EXPECT_EQ(cos_degrees(-180.0), -1.0);
}

TEST(Clock, LocalDateAndTimeAreInRange) {
    LocalDateTime t = local_date_time();
    EXPECT_GE(t.year, 2024);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    EXPECT_LE(t.hour, 23);
    EXPECT_LE(t.minute, 59);
}

// Recorded instead of started.
std::vector<std::vector<std::string>> started;
bool record_start(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> line{program};
    line.insert(line.end(), args.begin(), args.end());
    started.push_back(line);
    return true;
}

class HelpPages : public Folder {
protected:
    void SetUp() override {
        Folder::SetUp();
        previous = fs::current_path();
        fs::current_path(dir);
        started.clear();
        set_detached_starter(record_start);
    }
    void TearDown() override {
        set_detached_starter(nullptr);
        fs::current_path(previous);
        Folder::TearDown();
    }
    fs::path previous;
};

TEST_F(HelpPages, PageInTheCurrentFolderOpensByItsAbsolutePath) {
    write("cases.htm", "<html></html>");
    open_help_page("cases.htm");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", (fs::canonical(dir) / "cases.htm").string()}));
}

TEST_F(HelpPages, PageOfTheProgramsDataIsFoundThere) {
    open_help_page("Running_Zentrax.htm");   // only in the program's data folders
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(fs::path(started[0][1]).filename(), "Running_Zentrax.htm");
    EXPECT_TRUE(fs::exists(started[0][1]));
    EXPECT_EQ(find_data_file("messages.txt"), started[0][1].substr(0, started[0][1].size() - 19) + "messages.txt");
}

TEST_F(HelpPages, MissingPageOpensNothing) {
    open_help_page("no_such_page.htm");
    open_help_page("");
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(find_data_file("no_such_page.htm"), "no_such_page.htm");
}

TEST(Folders, TemporaryFolderExists) { EXPECT_TRUE(fs::is_directory(temporary_folder())); }

}  // namespace
}  // namespace zx
