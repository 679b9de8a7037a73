// The program started as a student starts it, on an X display that goes away
// or was never there: it ends with one line on standard error and status 1,
// whatever it was doing, with no crash and no sanitizer report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/dialog_driving.h"
#include "tests/support/test_time.h"

namespace zx::test {
namespace {

QString xdotool_path() { return QStandardPaths::findExecutable(QStringLiteral("xdotool")); }
QString xvfb_path() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }

// A virtual X server on a display number it picks itself (-displayfd).
class VirtualDisplay {
public:
    bool start() {
        server_.setProgram(xvfb_path());
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start();
        if (!wait_for([this] { return server_.canReadLine() || server_.state() == QProcess::NotRunning; }, 30000))
            return false;
        name_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine()).trimmed();
        return server_.state() == QProcess::Running && name_.size() > 1;
    }
    void stop() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        wait_for([this] { return server_.state() == QProcess::NotRunning; }, 30000);
    }
    ~VirtualDisplay() {
        stop();
        if (server_.state() != QProcess::NotRunning) server_.kill();
        server_.waitForFinished(5000);
    }
    const QString& name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

// build/app/zentrax started from a folder of its own, as scripts/run.sh
// starts it, with `display` as DISPLAY (unset when empty).
class Program {
public:
    explicit Program(const QString& display) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Qt warns on standard error without it.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.path());
        QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (display.isEmpty()) env.remove(QStringLiteral("DISPLAY"));
        else env.insert(QStringLiteral("DISPLAY"), display);
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(folder_.path());
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(folder_.filePath(QStringLiteral("stderr")));
        process_.start(QStringLiteral(ZENTRAX_PROGRAM), {});
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) process_.kill();
        process_.waitForFinished(5000);
    }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    bool wait_until_ended() {
        return wait_for([this] { return process_.state() == QProcess::NotRunning; }, 60000);
    }
    bool exited_with(int status) const {
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == status;
    }
    std::string outcome() const {
        return process_.exitStatus() == QProcess::NormalExit
                   ? "exit status " + std::to_string(process_.exitCode())
                   : "ended by a signal (" + process_.errorString().toStdString() + ")";
    }
    std::string standard_error() const {
        std::ifstream in(folder_.filePath(QStringLiteral("stderr")).toStdString(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // User and system time so far, in clock ticks.
    long cpu_ticks() const {
        std::ifstream in("/proc/" + std::to_string(process_.processId()) + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int index = 3; fields >> field; ++index) {
            if (index == 14) utime = std::stol(field);
            if (index == 15) stime = std::stol(field);
        }
        return utime + stime;
    }

private:
    QTemporaryDir folder_;
    QProcess process_;
};

// The windows as xdotool sees them on the display.
class Screen {
public:
    explicit Screen(const QString& display) { env_.insert(QStringLiteral("DISPLAY"), display); }

    QStringList visible_windows(const QString& name_pattern) const {
        return tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                     name_pattern})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The frame is the program's first window (the lowest id named Zentrax).
    QString frame() const {
        QStringList ids = visible_windows(QStringLiteral("^Zentrax$"));
        std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return a.toULong() < b.toULong(); });
        return ids.isEmpty() ? QString() : ids.front();
    }
    // A dialog of the program: a visible window with a name that is not the frame.
    QString dialog(const QString& frame_id) const {
        for (const QString& id : visible_windows(QStringLiteral(".*"))) {
            if (id == frame_id) continue;
            const QString name = tool({QStringLiteral("getwindowname"), id}).trimmed();
            if (!name.isEmpty()) return id;
        }
        return {};
    }
    QString name_of(const QString& id) const { return tool({QStringLiteral("getwindowname"), id}).trimmed(); }
    void press(const QString& id, const QString& key) const {
        tool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        tool({QStringLiteral("key"), key});
    }

private:
    QString tool(const QStringList& args) const {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& key : env_.keys()) env.insert(key, env_.value(key));
        process.setProcessEnvironment(env);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(xdotool_path(), args);
        if (!process.waitForFinished(scaled_ms(20000))) {
            process.kill();
            process.waitForFinished();
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    QProcessEnvironment env_;
};

// Standard error of a program that found no display: one line, and nothing
// from a sanitizer.
void expect_one_line_and_no_report(const std::string& text) {
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_FALSE(text.empty() || text.back() != '\n') << text;
    for (const char* report : {"Sanitizer", "runtime error:", "Segmentation", "Aborted"})
        EXPECT_EQ(text.find(report), std::string::npos) << text;
}

// Standard error of a program whose display went away: Qt's one line on the
// broken connection last. A server that dies while Qt's X plugin is asking it
// for a shared-memory image also gets that plugin's own warning first
// ("qt.qpa.xcb: xcb_shm_create_segment() failed ..."): that one is Qt's
// account of the same loss, not a second fault, so lines of that category
// may come before it.
void expect_lost_connection_line(const std::string& text) {
    std::istringstream lines(text);
    std::string line, last;
    while (std::getline(lines, line)) {
        if (!last.empty()) {
            EXPECT_EQ(last.rfind("qt.qpa.xcb: ", 0), 0u) << text;
        }
        last = line;
    }
    EXPECT_NE(last.find("X11 connection broke"), std::string::npos) << text;
    EXPECT_FALSE(text.empty() || text.back() != '\n') << text;
    for (const char* report : {"Sanitizer", "runtime error:", "Segmentation", "Aborted"})
        EXPECT_EQ(text.find(report), std::string::npos) << text;
}

enum class Moment { splash, reaction_chooser, running_series };

struct LostDisplayCase {
    const char* name;
    Moment moment;
};

class DisplayLost : public ::testing::TestWithParam<LostDisplayCase> {};

TEST_P(DisplayLost, EndsWithOneMessageAndStatusOne) {
    if (xvfb_path().isEmpty() || xdotool_path().isEmpty())
        GTEST_SKIP() << "needs Xvfb and xdotool (scripts/packages.txt installs them)";
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "Xvfb did not start";
    Program program(display.name());
    Screen screen(display.name());

    QString frame, dialog;
    ASSERT_TRUE(wait_for([&] { return !program.running() || !(frame = screen.frame()).isEmpty(); }, 60000));
    ASSERT_TRUE(wait_for([&] { return !program.running() || !(dialog = screen.dialog(frame)).isEmpty(); }, 60000));
    ASSERT_TRUE(program.running()) << program.outcome() << "\n" << program.standard_error();
    ASSERT_FALSE(frame.isEmpty() || dialog.isEmpty()) << "no frame and splash";
    const Moment moment = GetParam().moment;
    if (moment != Moment::splash) {
        // Return takes each dialog with its default: the splash, the
        // reaction chooser (A+BC), the case chooser, the start dialog; then
        // the series runs. A key that comes before the dialog takes input is
        // lost, so it is pressed again while the same dialog stays.
        const QStringList next_names = {QStringLiteral("Reaction Chooser"), QStringLiteral("Case Chooser"),
                                        QStringLiteral("Zentrax"), QString()};
        for (const QString& next : next_names) {
            const QString pressed = dialog;
            const auto next_is_up = [&] {
                dialog = screen.dialog(frame);
                return dialog != pressed && (next.isEmpty() ? dialog.isEmpty() : screen.name_of(dialog) == next);
            };
            bool advanced = false;
            for (int attempt = 0; attempt < 6 && !advanced && program.running(); ++attempt) {
                screen.press(pressed, QStringLiteral("Return"));
                advanced = wait_for([&] { return !program.running() || next_is_up(); }, 10000) && program.running();
            }
            ASSERT_TRUE(program.running()) << program.outcome() << "\n" << program.standard_error();
            ASSERT_TRUE(advanced) << "after " << screen.name_of(pressed).toStdString() << ": no "
                                  << (next.isEmpty() ? std::string("series") : next.toStdString());
            if (moment == Moment::reaction_chooser) break;
        }
    }
    if (moment == Moment::running_series) {
        // The series draws: the program spends time, where an idle one spends none.
        const long before = program.cpu_ticks();
        ASSERT_TRUE(wait_for([&] { return !program.running() || program.cpu_ticks() > before + 30; }, 60000))
            << "the series does not run";
        ASSERT_TRUE(screen.dialog(frame).isEmpty());
    }
    ASSERT_TRUE(program.running()) << program.outcome() << "\n" << program.standard_error();

    display.stop();
    ASSERT_TRUE(program.wait_until_ended()) << "the program goes on without its display";
    EXPECT_TRUE(program.exited_with(1)) << program.outcome();
    expect_lost_connection_line(program.standard_error());
}

INSTANTIATE_TEST_SUITE_P(Moments, DisplayLost,
                         ::testing::Values(LostDisplayCase{"AtTheSplash", Moment::splash},
                                           LostDisplayCase{"AtTheReactionChooser", Moment::reaction_chooser},
                                           LostDisplayCase{"DuringASeries", Moment::running_series}),
                         [](const auto& info) { return std::string(info.param.name); });

// A display that is not there: no DISPLAY at all, or one that no server has.
TEST(NoDisplay, EndsWithOneMessageAndStatusOne) {
    QString unused;
    for (int number = 900; number < 1000 && unused.isEmpty(); ++number)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) unused = QStringLiteral(":%1").arg(number);
    ASSERT_FALSE(unused.isEmpty());
    for (const QString& display : {QString(), unused}) {
        SCOPED_TRACE("DISPLAY=" + display.toStdString());
        Program program(display);
        ASSERT_TRUE(program.wait_until_ended());
        EXPECT_TRUE(program.exited_with(1)) << program.outcome();
        const std::string text = program.standard_error();
        expect_one_line_and_no_report(text);
        EXPECT_NE(text.find("display"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace zx::test
