#pragma once

#include <cstddef>
#include <string_view>

// The line's length as Windows counts it, and the limits a build holds it against. The
// limits are for the whole command a build starts, the line being only part of it, so a
// line near one is already at risk.

// MSBuild warns past this many characters of a command line, and starting it fails soon
// after (CreateProcess takes 32,767).
constexpr std::size_t KBuildCommandLimit = 32000;
// cmd.exe stops a command at this many characters after expansion.
constexpr std::size_t KBatchCommandLimit = 8191;

// The UTF-16 code units of Utf8Text: one per character, two for one outside the Basic
// Multilingual Plane (four UTF-8 bytes), and one per byte that is not part of a UTF-8
// sequence (Windows names such a byte with one unit).
std::size_t Utf16Length(std::string_view Utf8Text);
