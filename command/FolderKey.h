#pragma once

#include <string>
#include <string_view>

#include "LibraryMacros.h"
#include "LineEntry.h"

// Whether two entries of the library path name the same folder, as the system would
// decide it: each is made into a key, and the keys are compared byte for byte.

// Name as the system compares names: with Windows rules in upper case (ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic letters and the full-width Latin ones, as the
// file system's own table maps them; other characters and bytes that are not UTF-8 stay
// as they are), with POSIX rules as it is.
std::string NameKey(std::string_view Name, TPathRules Rules);

// The key of the folder Entry names: trimmed of blanks (codes 0 to 32) as the IDE reads
// an entry, macros that Values gives expanded, and then
// - Windows: '/' read as '\'; doubled delimiters as one, except the leading "\\" of a
//   share; no final delimiter; "." dropped and ".." taking away the folder before it
//   (never the drive, the share or the root); names as NameKey compares them;
// - POSIX: '/' alone delimits, and the same steps, names byte for byte.
// A relative entry keeps the ".." that leads out of it; an empty one is ".".
std::string FolderKey(std::string_view Entry, const TMacroValues& Values, TPathRules Rules);
