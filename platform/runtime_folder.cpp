#include "platform/runtime_folder.h"

#include <cstdlib>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zx {

namespace {

std::string temporary_folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string user_name() {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr) return pw->pw_name;
    return std::to_string(::geteuid());
}

// A real folder (not a link), ours, that nobody else may enter.
bool is_private_folder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 0777) == 0700;
}

}  // namespace

void provide_runtime_folder() {
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set != nullptr && *set != '\0') return;
    std::string folder = temporary_folder() + "/runtime-" + user_name();
    ::mkdir(folder.c_str(), 0700);  // it may be there already
    if (!is_private_folder(folder)) {
        folder += "-XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) return;  // Qt then says what it misses
    }
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

}  // namespace zx
