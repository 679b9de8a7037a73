// The C library's locale switched for one test, to a locale that writes a
// decimal comma, and back to "C" afterwards.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

namespace zx::test {

// The locales the build makes for the tests (tests/CMakeLists.txt).
inline const char* test_locale_folder() { return ZENTRAX_TEST_LOCALES; }

// Points LOCPATH at the test locales when the system lacks `name`, so that
// this process and the programs it starts can use it.
inline bool make_locale_available(const char* name) {
    if (std::setlocale(LC_ALL, name) == nullptr) {
        ::setenv("LOCPATH", test_locale_folder(), 1);
        if (std::setlocale(LC_ALL, name) == nullptr) return false;
    }
    const bool comma = std::string(std::localeconv()->decimal_point) == ",";
    std::setlocale(LC_ALL, "C");
    return comma;
}

class CommaLocale {
public:
    explicit CommaLocale(const char* name) : name_(name) {
        available_ = make_locale_available(name) && std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool available() const { return available_; }
    std::string why_not() const {
        return "locale " + name_ + " with a decimal comma is neither on the system nor in " + test_locale_folder() +
               " (localedef and the package locales make it)";
    }

private:
    std::string name_;
    bool available_ = false;
};

inline constexpr const char* comma_locales[] = {"de_DE.UTF-8", "tr_TR.UTF-8"};

}  // namespace zx::test
