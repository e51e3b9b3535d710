#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "LineEntry.h"

// Entries relative to a folder of the user's choice: project files count their search
// path from the project's own folder (a .dproj, a Lazarus .lpi or .lpk).

// Path as reached from the folder Dir: as many ".." as Dir lies deeper than the folders'
// common part, then the rest of Path, joined by the delimiter of Rules ("\" on Windows,
// "/" elsewhere); "." when the two are the same folder. The comparison is of the paths as
// written ("." dropped, ".." taken back, repeated delimiters as one); on Windows the
// letters in any case. Path stays as it is when no relative path leads there: another
// drive or share, one path absolute and the other not, or a path in the \\?\ form (which
// Windows takes as it is).
struct TRelativePath {
    std::string Text;
    // Where the part of Text taken from Path at or after the given byte offset starts
    // (Text.size() when none of it is): a prefix's or the typed folder's place ends there.
    std::size_t OwnFrom = 0;
    bool Relative = false;  // false when Text is Path as it was
};

TRelativePath RelativePathFrom(std::string_view Path, std::string_view Dir, TPathRules Rules,
                               std::size_t OwnFrom = 0);
