// Numbers as text, read and written the same way whatever the C library's
// locale says: a point before the decimals, no grouping of digits.
#pragma once

#include <charconv>
#include <string>

namespace zx {

// Reads one real number as a free-format read does: blanks around it are
// allowed, "16." and "1.5e1" (or "1.5d1") are numbers, one leading sign.
// False, and `value` unchanged, for anything else, and for infinities and NaN.
// Both the case chooser and zentrax-batch read typed numbers with it.
bool parse_free_format_real(const std::string& text, double& value);

// The signs a whole number may have in front of its digits.
enum class WholeSign {
    minus,          // as a file of the program writes it: "-5" for a signed type, no "+"
    plus,           // a count typed by a user: "+5", never "-5"
    plus_or_minus,  // one "+" or one "-" ("+-5" is none)
};

// Reads a plain whole number of type T: the sign `sign` allows, then
// decimal digits and nothing else, within the range of T. False for
// anything else; `value` is unchanged when there are no digits to read or
// they overflow T.
template <typename T>
bool parse_whole_number(const std::string& text, T& value, WholeSign sign) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (sign != WholeSign::minus && first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return false;
    } else if (sign == WholeSign::plus && first != last && *first == '-') {
        return false;
    }
    const auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last;
}

// `value` with `decimals` (0 to 60) digits after the point, as "%.*f" in
// the C locale.
std::string fixed_text(double value, int decimals);

// `value` with `digits` (1 to 60) significant digits, as "%.*g" in the C
// locale.
std::string general_text(double value, int digits);

// The shortest text that reads back as `value` ("30.5", "3.4e+38"): the
// values a user typed (a scan's energies and impact parameters).
std::string shortest_text(double value);
// The shortest text that reads back as the same float ("2.2" for 2.2f).
std::string shortest_float_text(float value);
// A measured quantity as the CSV of the exports and of zentrax-batch write
// it: the shortest text that reads back as the same 32-bit value, the
// precision of the positions and velocities it comes from ("22.8" for
// 24 times 0.95f, "13.55" for 13.5 + 0.05f); zero is "0", whatever its
// sign. A value outside the range of
// floats (or too small for one) is written whole, as shortest_text does.
std::string measured_text(double value);

// A number from 0 to 99 as two digits with a leading zero ("07"), so that a
// date or a time of day has no blank inside; "**" for anything else.
std::string two_digits(int value);

}  // namespace zx
