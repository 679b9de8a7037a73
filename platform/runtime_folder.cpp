#include "platform/runtime_folder.h"

#include <climits>
#include <cstdlib>
#include <string>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/services.h"

namespace zx {

namespace {

// The temporary folder as a full path: a TMPDIR that names no folder is
// passed over (its runtime folder could not be made, and Qt would then fall
// back to one at the filesystem's root), and the current folder, the last
// resort, is named from the root, as the variable must be.
std::string existing_temporary_folder() {
    const std::string folder = temporary_folder();
    if (!folder.empty() && folder.front() == '/') return folder;
    char full[PATH_MAX];
    return ::realpath(folder.c_str(), full) != nullptr ? std::string(full) : folder;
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
    std::string folder = existing_temporary_folder() + "/runtime-" + user_name();
    ::mkdir(folder.c_str(), 0700);  // it may be there already
    if (!is_private_folder(folder)) {
        folder += "-XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) return;  // Qt then says what it misses
    }
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

}  // namespace zx
