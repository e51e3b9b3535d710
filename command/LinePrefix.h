#pragma once

#include <string>
#include <string_view>

// The portable prefix: a text of the user's own (such as "$(ACME)" or "..\lib") that takes
// the place of the typed folder at the start of every entry of the line. It is checked
// once, before a scan, instead of with every entry.

// Why a prefix cannot start entries of the line; None when it can.
enum class TPrefixFault {
    None,
    Semicolon,         // the reader would split every entry there
    BlankAtEnd,        // the reader would trim it
    ControlCharacter,  // C0, DEL or C1: a line break would split the line
    NotUtf8,           // no text holds it (only varnel-line's arguments can be such bytes)
};

// The fault of Prefix; an empty one is no prefix at all, and has none.
TPrefixFault PrefixFault(std::string_view Prefix);

// True when C ends a folder in a path: '/' everywhere, and '\' on Windows, whose paths
// take either.
bool IsPathDelimiter(char C);

// The entry for a folder whose path below the typed folder is Rest (no delimiter at its
// start): Prefix and Rest joined by exactly one delimiter. An empty Rest (the typed folder
// itself) gives Prefix without its final delimiter, unless a blank stands before it.
std::string PrefixedEntry(std::string_view Prefix, std::string_view Rest);
