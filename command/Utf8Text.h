#pragma once

#include <string>

// Folder names are bytes; the window and the clipboard carry Unicode text. A name that is
// not UTF-8 has no text that names it, so the library path line leaves it out and the list
// shows it in an escaped form that tells such folders apart.

// True when Text is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(const std::string& Text);

// Text with every byte that is not part of a well-formed UTF-8 sequence written as \xHH
// (two upper-case hex digits) and every backslash doubled, so that two different byte
// strings never look the same. Well-formed sequences stay as they are.
std::string EscapeNonUtf8(const std::string& Text);
