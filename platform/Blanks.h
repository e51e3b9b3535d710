#pragma once

#include <string_view>

// What the IDE, the runtime's string list and the file masks take for a blank: a
// character of code 0 to 32 (the space, the tab, line breaks, every other control
// character below it). Bytes are compared as unsigned, so that no byte of a UTF-8 or
// code-page letter is a blank.
constexpr bool IsBlank(char C) {
    return static_cast<unsigned char>(C) <= 32;
}

// Text without its blanks at either end, as a part of Text.
std::string_view TrimmedBlanks(std::string_view Text);
