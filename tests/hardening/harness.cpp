/*
 * Reports windows and memory for the hardening tests, and lets a test work in a throwaway current
 * directory that is left and deleted when its object dies.
 */
#include "harness.h"

#include <QApplication>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>


namespace zx::test {

std::string visible_windows() {
    std::string names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) names += " '" + w->objectName().toStdString() + "'";
    return names.empty() ? " none" : names;
}

// The second number in statm is the resident size in pages: 2500 pages of 4096 bytes give
// 10240000. If the file cannot be read, the result is 0.
size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    size_t total = 0, resident = 0;
    statm >> total >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

TemporaryCurrentDirectory::TemporaryCurrentDirectory() {
    namespace fs = std::filesystem;
    previous_ = fs::current_path().string();
    // mkdtemp replaces the six X in place.
    std::string pattern = (fs::temp_directory_path() / "zentrax_hardening_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
    path_ = pattern;
    fs::current_path(path_);
}

TemporaryCurrentDirectory::~TemporaryCurrentDirectory() {
    namespace fs = std::filesystem;
    // Errors go into a variable because a destructor must not throw. The folder is left before it
    // is removed.
    std::error_code error;
    fs::current_path(previous_, error);
    fs::remove_all(path_, error);
}

void TemporaryCurrentDirectory::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zx::test
