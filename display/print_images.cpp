/*
 * Hands the path and the fixed print rectangle to the platform's image writer.
 */
#include "display/print_images.h"

#include "platform/window.h"

namespace zx {

bool save_print_image(const std::string& path, std::string* reason) {
    return save_image(path.c_str(), 1, 1, 600, 400, reason);
}

}  // namespace zx
