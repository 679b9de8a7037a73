// Fixed-width number fields used by every text the program writes.
#pragma once

#include <string>

namespace zx {

// Fw.d: rounded to d decimals, right-aligned in w characters, a leading zero
// before the point when there is room, w asterisks when it does not fit.
std::string format_f(double value, int w, int d);
// Iw: integer right-aligned in w characters, w asterisks when it does not fit.
std::string format_i(long long value, int w);
// nX: n blanks.
std::string blanks(int n);
// Pads with blanks or cuts to exactly n characters.
std::string pad_to(const std::string& text, size_t n);

}  // namespace zx
