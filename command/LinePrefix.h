#pragma once

#include <string>
#include <string_view>

// The portable prefix: a text of the user's own (such as "$(ACME)" or "..\lib") that takes
// the place of the typed folder at the start of every entry of the line. Its faults
// (PrefixFault, LineEntry.h) are checked once, before a scan, instead of with every entry.

// The entry for a folder whose path below the typed folder is Rest (no delimiter at its
// start): Prefix and Rest joined by exactly one delimiter. An empty Rest (the typed folder
// itself) gives Prefix without its final delimiter, unless a blank stands before it.
std::string PrefixedEntry(std::string_view Prefix, std::string_view Rest);
