// Text from outside (an argument, a file name) shown inside a one-line
// message.
#pragma once

#include <string>

namespace zx {

// `text` in single quotes, with every control character written as an
// escape (\n, \t, \x1b...), so that a newline or a terminal escape sequence
// in it cannot break the message's line or reach the terminal. A quote and
// a backslash are escaped too, and bytes that are not UTF-8 are written as
// \xHH; other UTF-8 text is kept as it is.
std::string quoted_for_message(const std::string& text);

// The same escapes without the quotes, for a text that is itself a message
// from outside (the C library's or the loader's, which may name a file).
std::string escaped_for_message(const std::string& text);

}  // namespace zx
