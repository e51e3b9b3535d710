#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "TextPieces.h"

// The library path line, an entry at a time, and its two lengths, each counted as the
// entry goes in.
class TLineBuilder {
  public:
    // Prefix takes the place of the typed folder at the start of every entry; empty for
    // none. It must have no fault (LinePrefix.h). Root is the folder path the scan lists
    // under (FolderPathWithDelimiter of the typed folder), which the build puts back in
    // the prefix's place.
    TLineBuilder(std::string Prefix, std::string Root)
        : FPrefix(std::move(Prefix)), FRoot(std::move(Root)) {}

    // True when the entries start with the prefix: what an entry's fault is checked on
    // then starts below the typed folder.
    bool Prefixed() const { return !FPrefix.empty(); }

    // Appends the entry of the folder Path, whose first TypedLength bytes name the typed
    // folder with its delimiter, followed by ';'.
    void Append(std::string_view Path, std::size_t TypedLength);

    // UTF-16 code units of the line.
    std::size_t LineLength() const { return FLineLength; }
    // The same, as the build sees the line: with the prefix replaced by the typed folder.
    std::size_t BuildLineLength() const { return FBuildLineLength; }
    // The line; the builder keeps the lengths.
    TTextPieces TakeLine() { return std::move(FLine); }

  private:
    const std::string FPrefix;
    const std::string FRoot;
    TTextPieces FLine;
    std::size_t FLineLength = 0;
    std::size_t FBuildLineLength = 0;
    std::string FEntry;  // a prefixed entry, its buffer kept
};
