#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Runs Argv[0], looked up on PATH, with Argv passed as is (no shell), standard output
// to /dev/null, and waits for it. Returns its exit status (128 + signal when killed),
// or nullopt when the program is not installed. Throws std::system_error otherwise.
std::optional<int> RunDiscardingOutput(const std::vector<std::string>& Argv);

// Like RunDiscardingOutput, but returns the number of lines the program wrote to
// standard output instead of its exit status.
std::optional<std::size_t> CountOutputLines(const std::vector<std::string>& Argv);

// What one run of a program took: its exit status, the time until it was reaped, and
// the user and system time the kernel accounted to it.
struct TProcessTimes {
    int Status = 0;
    double WallMs = 0;
    double UserMs = 0;
    double SystemMs = 0;
};

// Runs Argv like RunDiscardingOutput and times it; with DiscardErrors its standard error
// goes to /dev/null too. Throws std::system_error when it cannot be started.
TProcessTimes RunTimed(const std::vector<std::string>& Argv, bool DiscardErrors = false);

// Everything the program wrote to standard output. Throws std::system_error when it
// cannot be started.
std::string CaptureOutput(const std::vector<std::string>& Argv, bool DiscardErrors = false);
