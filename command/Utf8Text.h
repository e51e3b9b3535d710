#pragma once

#include <cstddef>
#include <string_view>

// Folder names are bytes; the window and the clipboard carry Unicode text. A name that is
// not UTF-8 has no text that names it, so the library path line leaves it out and the list
// shows it escaped (LineEntry.h).

// True when Text is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view Text);

// The length of the well-formed UTF-8 sequence that starts at Text[At] (At < size), or 0
// when none does.
std::size_t Utf8SequenceLength(std::string_view Text, std::size_t At);
