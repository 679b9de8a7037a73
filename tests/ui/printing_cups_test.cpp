// Printing for real: a CUPS scheduler of the test's own, on a port of its
// own, with a PDF printer (cups-pdf); the four screens come out as PDF files.
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QProcess>
#include <QTimer>
#include <QApplication>
#include <QDateTime>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <csignal>
#include <sys/file.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "platform/window.h"
#include "printing_fixture.h"

namespace zx::test {
namespace {

const char* const pdf_backend = "/usr/lib/cups/backend/cups-pdf";
const char* const pdf_driver = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd";
const char* const queue = "ZentraxTestPDF";

// A port nobody listens on just now.
int free_port() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

// Where cups-pdf puts the files of jobs sent by this user.
std::string pdf_output_folder() {
    const passwd* user = getpwuid(geteuid());
    return user != nullptr ? std::string(user->pw_dir) + "/PDF" : std::string();
}

QStringList pdfs_of_this_test(const std::string& folder, const QDateTime& since) {
    QStringList found;
    for (const QFileInfo& file : QDir(QString::fromStdString(folder)).entryInfoList({"md_image*.pdf"}, QDir::Files))
        if (file.lastModified() >= since) found << file.absoluteFilePath();
    found.sort();
    return found;
}

class RealPrinting : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "cups-pdf writes PDF files only for a scheduler run as root";
        for (const char* needed : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lp", pdf_backend, pdf_driver})
            if (!file_exists(needed)) GTEST_SKIP() << needed << " is missing (packages cups, cups-client, printer-driver-cups-pdf)";
        // One scheduler at a time: the tests run in parallel, and cups-pdf
        // writes every job of this user into the same folder.
        lock_fd = open("/tmp/zentrax-cups-test.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (lock_fd >= 0) flock(lock_fd, LOCK_EX);
        if (!start_scheduler()) GTEST_SKIP() << "cupsd could not be started here: " << read_file(cups.file("log/error_log"));
        // The scheduler may answer lpstat before it takes administration requests.
        ASSERT_TRUE(wait_for([] { return run("/usr/sbin/lpadmin", {"-p", queue, "-E", "-v", "cups-pdf:/", "-P", pdf_driver}); },
                             10000));
        ASSERT_TRUE(run("/usr/sbin/lpadmin", {"-d", queue}));
    }

    void TearDown() override {
        if (scheduler.state() != QProcess::NotRunning) {
            scheduler.terminate();
            if (!scheduler.waitForFinished(test::scaled_ms(5000))) scheduler.kill();
            scheduler.waitForFinished(test::scaled_ms(2000));
        }
        for (const QString& pdf : made) QFile::remove(pdf);
        unsetenv("CUPS_SERVER");
        if (lock_fd >= 0) close(lock_fd);
        PrintingTest::TearDown();
    }

    bool start_scheduler() {
        const std::string root = cups.path();
        for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log"}) QDir().mkpath(QString::fromStdString(cups.file(sub)));
        QFile::setPermissions(QString::fromStdString(root), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                                  QFile::ExeOther);
        const int port = free_port();
        if (port == 0) return false;
        server = "127.0.0.1:" + std::to_string(port);
        write_file(cups.file("cupsd.conf"), "Listen " + server +
                                                "\nLogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                                "<Location />\n Order allow,deny\n Allow all\n</Location>\n"
                                                "<Location /admin>\n Order allow,deny\n Allow all\n</Location>\n"
                                                "<Policy default>\n <Limit All>\n  Order allow,deny\n  Allow all\n"
                                                " </Limit>\n</Policy>\n");
        write_file(cups.file("cups-files.conf"),
                   "ServerRoot " + root + "\nRequestRoot " + cups.file("spool") + "\nTempDir " + cups.file("spool/tmp") +
                       "\nCacheDir " + cups.file("cache") + "\nStateDir " + cups.file("state") + "\nPrintcap " +
                       cups.file("printcap") + "\nAccessLog " + cups.file("log/access_log") + "\nErrorLog " +
                       cups.file("log/error_log") + "\nPageLog " + cups.file("log/page_log") +
                       "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nUser lp\nGroup lp\nSystemGroup root\n"
                       "FileDevice No\n");
        scheduler.setProgram("/usr/sbin/cupsd");
        scheduler.setArguments({"-f", "-c", QString::fromStdString(cups.file("cupsd.conf")), "-s",
                                QString::fromStdString(cups.file("cups-files.conf"))});
        scheduler.setProcessChannelMode(QProcess::ForwardedChannels);
        // The scheduler goes with the test program, however that ends.
        scheduler.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        scheduler.start();
        if (!scheduler.waitForStarted(test::scaled_ms(5000))) return false;
        setenv("CUPS_SERVER", server.c_str(), 1);
        return wait_for([&] { return scheduler.state() == QProcess::Running && run("/usr/bin/lpstat", {"-r"}); }, 10000);
    }

    static bool run(const char* program, const QStringList& args) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, args);
        return process.waitForFinished(test::scaled_ms(10000)) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    ScratchFolder cups;
    QProcess scheduler;
    std::string server;
    int lock_fd = -1;
    QStringList made;
};

TEST_F(RealPrinting, FourScreensComeOutAsPdfFiles) {
    const std::string output = pdf_output_folder();
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    // lp itself, not a fake: the real one on PATH.
    setenv("PATH", "/usr/bin:/bin", 1);
    answer_print_dialog({true, queue, 1, ""});
    // A marker at the top left of the potential map picture shows which way up it came out.
    const unsigned marker = 0xE02020;
    set_active_window(10);
    set_colour_rgb(marker);
    fill_rectangle(1, 1, 120, 80);
    print();
    // cups-pdf creates each file before it has written it: wait for four whole PDFs.
    const auto whole = [](const QString& pdf) {
        const std::string bytes = read_file(pdf.toStdString());
        return bytes.rfind("%PDF", 0) == 0 && bytes.find("%%EOF") != std::string::npos;
    };
    ASSERT_TRUE(wait_for([&] {
        const QStringList pdfs = pdfs_of_this_test(output, start);
        return pdfs.size() >= 4 && std::all_of(pdfs.begin(), pdfs.end(), whole);
    }, 60000))
        << "PDF files in " << output << ": " << pdfs_of_this_test(output, start).join(", ").toStdString() << "\n"
        << read_file(cups.file("log/error_log"));
    made = pdfs_of_this_test(output, start);
    ASSERT_EQ(made.size(), 4);
    for (int n = 1; n <= 4; ++n) {
        const QString pdf = made[n - 1];
        EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QString("md_image%1").arg(n))) << pdf.toStdString();
        EXPECT_EQ(read_file(pdf.toStdString()).rfind("%PDF", 0), 0u) << pdf.toStdString();
    }
    // The page as the printer made it: upright on a portrait page, centred,
    // across the width inside the margins, with its caption under it.
    if (!can_render_pdf()) GTEST_SKIP() << "pdftoppm is missing (package poppler-utils)";
    PageLook look;
    ASSERT_TRUE(look_at_page(made[0].toStdString(), 1, 60, window_colours[0], marker, look, "cups_pdf_page1"));
    EXPECT_GT(look.page.height(), look.page.width()) << "a portrait page";
    const QRect& p = look.picture;
    ASSERT_FALSE(p.isEmpty());
    EXPECT_NEAR(double(p.width()) / p.height(), 1.5, 0.03) << "not turned";
    EXPECT_LT(look.marker.center().x(), p.center().x()) << "upright";
    EXPECT_LT(look.marker.center().y(), p.center().y()) << "upright";
    EXPECT_NEAR(p.left(), look.page.width() - 1 - p.right(), 3) << "centred across";
    EXPECT_GT(p.width(), look.page.width() * 3 / 4) << "scaled to the page";
    EXPECT_NEAR(p.top(), look.page.height() - 1 - look.caption.bottom(), 0.05 * look.page.height()) << "centred down";
    EXPECT_EQ(look.caption_lines, 2);
    EXPECT_GT(look.caption.top(), p.bottom());
}

// Qt's own print dialog offers the scheduler's printers; OK passes the one
// chosen on, Cancel passes nothing.
TEST_F(RealPrinting, PrintDialogPassesTheChosenPrinter) {
    for (bool accept : {true, false}) {
        PrintChoice choice;
        bool answered = false;
        // The dialog runs its own event loop on this thread: a timer answers it.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QPrintDialog*>(widget);
                if (dialog == nullptr || !dialog->isVisible()) continue;
                answered = true;
                if (accept) dialog->accept();
                else dialog->reject();
            }
        });
        answer.start(50);
        RunThread run([&] { choice = ask_for_printer_with_qt(); });
        ASSERT_TRUE(run.wait_until_finished());
        EXPECT_TRUE(answered);
        EXPECT_EQ(choice.accepted, accept);
        if (accept) {
            EXPECT_EQ(choice.printer, queue);
            EXPECT_EQ(choice.copies, 1);
            EXPECT_TRUE(choice.output_file.empty());
        }
    }
}

}  // namespace
}  // namespace zx::test
