// Walking the arguments of a command line: "--name value" or "--name=value",
// each option at most once, the first error kept.
#pragma once

#include <string>
#include <vector>

namespace zx {

// An option ("-e", "--x"), not a value: "-1" is a (bad) number.
bool is_option_argument(const std::string& argument);

struct ArgumentWalk {
    const std::vector<std::string>& args;
    std::string& error;
    size_t next = 0;             // the argument to read next
    std::string name, attached;  // of the option split last
    bool has_attached = false;   // "--name=value"
    std::vector<std::string> seen;

    ArgumentWalk(const std::vector<std::string>& a, std::string& e) : args(a), error(e) {}

    // Keeps `message` as the error; false.
    bool fail(const std::string& message);
    // `argument` into its name and, after "=", its attached value.
    void split(const std::string& argument);
    // The option split last is --help or -h.
    bool asks_for_help() const { return name == "--help" || name == "-h"; }
    // False, with "option N is given twice", the second time `name` comes.
    bool once();
    // The option's value, attached or the next argument, after once().
    bool value(std::string& out);

    // Hands each argument left to `on_option` or `on_value`; false when one
    // of them is, true at the end or as soon as `done` (--help) is set.
    template <typename OnOption, typename OnValue>
    bool each_argument(OnOption on_option, OnValue on_value, const bool& done) {
        while (next < args.size()) {
            const std::string& argument = args[next++];
            if (!(is_option_argument(argument) ? on_option(argument) : on_value(argument))) return false;
            if (done) return true;
        }
        return true;
    }
};

}  // namespace zx
