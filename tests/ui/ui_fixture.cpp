/*
 * Gives the UI tests their pictures, a record of opened help pages, and scratch files. Pictures
 * are written only when ZENTRAX_SHOT_DIR is set; otherwise those calls return without effect. Help
 * pages are caught by installing a detached starter that notes the page in a mutex-guarded list,
 * so a test starts recording, acts, reads the list and then stops recording.
 */
#include "ui_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/dialog.h"
#include "platform/inspection.h"
#include "platform/services.h"
#include "platform/window.h"

namespace zx::test {

void save_shot_of_window(int unit, const std::string& name) {
    const char* folder = std::getenv("ZENTRAX_SHOT_DIR");
    if (folder == nullptr) return;
    // The save call takes no window, so the unit is made active for it and the previous one put
    // back. The BMP is only a step towards the PNG.
    const int previous = active_window();
    set_active_window(unit);
    const std::string bmp = std::string(folder) + "/" + name + ".bmp";
    save_image(bmp.c_str(), 0, 0, 839, 119);
    set_active_window(previous);
    QImage(QString::fromStdString(bmp)).save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    std::remove(bmp.c_str());
}

void save_shot_of_dialog(QWidget* dialog, const std::string& name) {
    const char* folder = std::getenv("ZENTRAX_SHOT_DIR");
    if (folder != nullptr) picture_of_dialog(dialog).save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

namespace {

std::mutex pages_lock;
std::vector<std::string> pages;

bool record_page(const std::string&, const std::vector<std::string>& args) {
    std::lock_guard<std::mutex> hold(pages_lock);
    // Keeps the file name of the last argument, so "help/parms.htm" is noted as "parms.htm"; a
    // start without arguments still adds an empty entry.
    pages.push_back(args.empty() ? std::string() : QFileInfo(QString::fromStdString(args.back())).fileName().toStdString());
    return true;
}

}  // namespace

void record_help_pages() {
    std::lock_guard<std::mutex> hold(pages_lock);
    pages.clear();
    set_detached_starter(record_page);
}

std::vector<std::string> opened_help_pages() {
    std::lock_guard<std::mutex> hold(pages_lock);
    return pages;
}

void stop_recording_help_pages() { set_detached_starter(nullptr); }

ScratchFolder::ScratchFolder() {
    QTemporaryDir dir(QDir::tempPath() + "/zentrax-ui-test-XXXXXX");
    // Without this the folder would vanish when the local dir goes out of scope; the destructor
    // removes it instead.
    dir.setAutoRemove(false);
    path_ = dir.path().toStdString();
}

ScratchFolder::~ScratchFolder() { QDir(QString::fromStdString(path_)).removeRecursively(); }

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string read_file(const std::string& path) {
    // A file that cannot be opened reads as empty text, so file_exists is needed to tell the two
    // apart.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool file_exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

}  // namespace zx::test
