/*
 * Plants an obstacle at a path and later reports, as text, what has become of it; an empty string
 * means that nothing is wrong. The constructor makes the obstacle and the check methods compare
 * the file system with it, so the code under test runs between the two. The checks use lstat,
 * which looks at a link itself and does not follow it. They share the two paths and the FIFO's
 * read end, which stays open until the destructor.
 */
#include "tests/support/planted.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zx::test {

namespace {

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void put_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string link_target(const std::string& path) {
    char buffer[4096];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    // readlink writes no terminating zero, so the length has to come from its result.
    return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

}  // namespace

const std::vector<PlantedKind>& planted_kinds() {
    static const std::vector<PlantedKind> kinds = {
        {"regular_file", Planted::regular_file, true},  {"link_to_file", Planted::link_to_file, true},
        {"dangling_link", Planted::dangling_link, true}, {"fifo", Planted::fifo, false},
        {"folder", Planted::folder, false},
    };
    return kinds;
}

Plant::Plant(Planted kind, std::string path, std::string victim)
    : kind_(kind), path_(std::move(path)), victim_(std::move(victim)) {
    // A file left at the victim's name would give the dangling link a target, and victim_harm
    // would report it as created.
    unlink(victim_.c_str());
    switch (kind_) {
    case Planted::regular_file: put_bytes(path_, planted_bytes); break;
    case Planted::link_to_file:
        // The link to a file differs from the dangling one only in that its target exists, so both
        // go on to the same symlink call.
        put_bytes(victim_, victim_bytes);
        [[fallthrough]];
    case Planted::dangling_link:
        // symlink fails when the name is already taken; the cleared path then makes name_change
        // answer "nothing could be planted".
        if (symlink(victim_.c_str(), path_.c_str()) != 0) path_.clear();
        break;
    case Planted::fifo:
        if (mkfifo(path_.c_str(), 0600) == 0) fifo_reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        break;
    case Planted::folder: mkdir(path_.c_str(), 0700); break;
    }
}

// Closes only the descriptor; what was planted stays on disk for the owner of the folder to
// remove.
Plant::~Plant() {
    if (fifo_reader_ >= 0) close(fifo_reader_);
}

std::string Plant::victim_harm() const {
    struct stat info {};
    const bool exists = lstat(victim_.c_str(), &info) == 0;
    if (kind_ == Planted::link_to_file) {
        if (!exists) return "the victim's file is gone";
        if (bytes_of(victim_) != victim_bytes) return "the victim's file was written";
        return {};
    }
    // The constructor removed this name and the other kinds never write to it, so anything here
    // now came later.
    return exists ? "the link's target was created" : "";
}

std::string Plant::name_change() const {
    struct stat info {};
    if (path_.empty()) return "nothing could be planted";
    if (lstat(path_.c_str(), &info) != 0) return "the planted name is gone";
    switch (kind_) {
    case Planted::regular_file:
        if (!S_ISREG(info.st_mode)) return "no longer a regular file";
        return bytes_of(path_) == planted_bytes ? "" : "the user's file was written";
    case Planted::link_to_file:
    case Planted::dangling_link:
        if (!S_ISLNK(info.st_mode)) return "no longer a link";
        return link_target(path_) == victim_ ? "" : "the link points elsewhere";
    case Planted::fifo: {
        if (!S_ISFIFO(info.st_mode)) return "no longer a FIFO";
        char c;
        // The read end is non-blocking: with nothing written, read gives 0 or -1 at once. A byte
        // that is there is taken out of the FIFO by this check.
        return fifo_reader_ >= 0 && read(fifo_reader_, &c, 1) > 0 ? "bytes were written into the FIFO" : "";
    }
    case Planted::folder:
        if (!S_ISDIR(info.st_mode)) return "no longer a folder";
        return names_in(path_).empty() ? "" : "something was written into the folder";
    }
    return {};
}

std::string Plant::replaced_by(const std::string& bytes) const {
    struct stat info {};
    if (lstat(path_.c_str(), &info) != 0) return "nothing at the name";
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    return bytes_of(path_) == bytes ? "" : "other bytes";
}

std::vector<std::string> names_in(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened gives the same empty list as an empty one.
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // True when the name starts with the prefix; the empty default prefix accepts every name.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    closedir(dir);
    // readdir promises no order, so sorting gives callers a list they can compare.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zx::test
