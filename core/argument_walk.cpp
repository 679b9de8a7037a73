#include "core/argument_walk.h"

#include <algorithm>
#include <cctype>

namespace zx {

bool is_option_argument(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-' &&
           !(std::isdigit(static_cast<unsigned char>(argument[1])) || argument[1] == '.');
}

bool ArgumentWalk::fail(const std::string& message) {
    error = message;
    return false;
}

void ArgumentWalk::split(const std::string& argument) {
    const size_t equals = argument.find('=');
    name = argument.substr(0, equals);
    has_attached = equals != std::string::npos;
    attached = has_attached ? argument.substr(equals + 1) : std::string();
}

bool ArgumentWalk::once() {
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) return fail("option " + name + " is given twice");
    seen.push_back(name);
    return true;
}

bool ArgumentWalk::value(std::string& out) {
    if (!once()) return false;
    if (has_attached) {
        out = attached;
        return true;
    }
    if (next >= args.size()) return fail("option " + name + " needs a value");
    out = args[next++];
    return true;
}

}  // namespace zx
