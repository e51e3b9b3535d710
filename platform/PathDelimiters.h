#pragma once

#include <cstddef>
#include <string_view>

// Where a folder ends in a path.

// The delimiter the system writes between folders.
#ifdef _WIN32
constexpr char PathDelim = '\\';
#else
constexpr char PathDelim = '/';
#endif

// Windows takes both '\' and '/' between the folders of a path.
constexpr bool IsWindowsDelimiter(char C) {
    return C == '\\' || C == '/';
}

// The same for the system the program runs on: '/' everywhere, and PathDelim, which on
// Windows is '\'.
constexpr bool IsPathDelimiter(char C) {
    return C == '/' || C == PathDelim;
}

// The end of the segment of a Windows path that starts at From: the next delimiter, or
// the end of Path.
constexpr std::size_t WindowsSegmentEnd(std::string_view Path, std::size_t From) {
    while (From < Path.size() && !IsWindowsDelimiter(Path[From])) ++From;
    return From;
}
