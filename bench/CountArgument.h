#pragma once

// The benchmarks' command lines: a wrong argument is a usage error, and every count given
// is a positive number.

#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <string>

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
