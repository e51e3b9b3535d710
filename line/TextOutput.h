#pragma once

// How varnel-line's texts reach standard output and standard error.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "WideText.h"

// The consoles a stream may write to. A Windows console shows text given through its
// wide-text call right whatever its code page; bytes it would read in that code page.
class TConsole {
  public:
    virtual ~TConsole() = default;
    // True when Stream writes to a console.
    virtual bool Shows(std::FILE* Stream) = 0;
    // Writes Text to the console behind Stream and returns how many units it took: all of
    // Text, or fewer when a write failed part of the way.
    virtual std::size_t WriteWide(std::FILE* Stream, std::basic_string_view<TWideChar> Text) = 0;
};

// The system's own: on Windows a stream whose handle is a console; elsewhere there is
// none (a terminal takes the bytes).
TConsole& SystemConsole();

// The most wide characters handed to a console at once: older consoles refuse one large
// write.
constexpr std::size_t KConsolePiece = 8192;

// Writes Text (UTF-8 bytes) to Stream. A console gets it as wide text, in pieces of at
// most KConsolePiece units, never splitting a surrogate pair; a pipe or a file gets the
// bytes. Bytes with no wide form, or the part of a text that the console did not take,
// go to Stream as bytes (nothing is written twice), where a failure shows in
// ferror(Stream).
void WriteText(std::FILE* Stream, const std::string& Text, TConsole& Console = SystemConsole());
