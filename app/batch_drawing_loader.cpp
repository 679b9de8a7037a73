// Finds and loads libzentrax-batch-drawing.so for zentrax-batch.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/message_text.h"
#include "display/batch_drawing.h"

namespace zx {

namespace {

namespace fs = std::filesystem;

// The folder of the running program, from the kernel's own link.
fs::path program_folder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// Beside the program (the build tree, or a folder it was copied into with
// it), then lib/zentrax of the prefix the program sits in, then that of the
// prefix it was configured with.
std::vector<fs::path> library_candidates() {
    std::vector<fs::path> places;
    const fs::path folder = program_folder();
    if (!folder.empty()) {
        places.push_back(folder / batch_drawing_library);
        places.push_back((folder / ZENTRAX_DRAWING_FROM_BIN / batch_drawing_library).lexically_normal());
    }
    places.push_back(fs::path(ZENTRAX_DRAWING_DIR) / batch_drawing_library);
    return places;
}

const BatchDrawing* open_library(std::string& error) {
    std::string tried;
    for (const fs::path& place : library_candidates()) {
        std::error_code ec;
        if (!fs::exists(place, ec)) {
            tried += (tried.empty() ? "" : ", ") + quoted_for_message(place.string());
            continue;
        }
        void* library = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* reason = dlerror();
            error = "cannot load the drawing library " + quoted_for_message(place.string()) + ": " +
                    escaped_for_message(reason ? reason : "unknown error");
            return nullptr;
        }
        using Entry = const BatchDrawing* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(library, batch_drawing_entry));
        const BatchDrawing* drawing = entry != nullptr ? entry() : nullptr;
        if (drawing == nullptr || drawing->version != batch_drawing_version) {
            error = "the drawing library " + quoted_for_message(place.string()) +
                    " belongs to another version of zentrax-batch";
            return nullptr;
        }
        return drawing;  // stays loaded for the life of the process
    }
    error = std::string("cannot find the drawing library ") + batch_drawing_library + " (looked for " + tried + ")";
    return nullptr;
}

}  // namespace

const BatchDrawing* load_batch_drawing(std::string& error) {
    static std::string first_error;
    static const BatchDrawing* const drawing = open_library(first_error);
    if (drawing == nullptr) error = first_error;
    return drawing;
}

}  // namespace zx
