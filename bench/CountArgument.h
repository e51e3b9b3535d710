#pragma once

// The benchmarks' command lines: a wrong argument is a usage error, and every count given
// is a positive number.

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

struct TUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline std::size_t ParseCount(const std::string& Text) {
    std::size_t Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (Error != std::errc() || End != Text.data() + Text.size() || Value == 0)
        throw TUsageError("not a positive number: " + Text);
    return Value;
}

// A benchmark's main: Run gets the arguments after the program's name; a usage error
// prints the usage and ends with 2, any other error ends with 1, both named by Program.
template <typename TRun>
int RunWithArguments(const char* Program, const char* Usage, int Argc, char** Argv, TRun Run) {
    try {
        return Run(std::vector<std::string>(Argv + 1, Argv + Argc));
    } catch (const TUsageError& Error) {
        std::fprintf(stderr, "%s: %s\n%s", Program, Error.what(), Usage);
        return 2;
    } catch (const std::exception& Error) {
        std::fprintf(stderr, "%s: %s\n", Program, Error.what());
        return 1;
    }
}
