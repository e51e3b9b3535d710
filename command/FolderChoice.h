#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "FileMasks.h"
#include "StringList.h"
#include "TamoScanDirectory.h"

// A folder of a scan that the command lists, as its record says.
struct TListedFolder {
    std::string_view Path;  // as the list holds it
    // Bytes of Path that name the typed folder, the delimiter after it included: what a
    // prefix takes the place of in the line's entry.
    std::size_t TypedLength = 0;
    bool FilesMatch = true;  // without masks always; with them, one of its files matched
    bool NotRead = false;
    std::string_view Reason;
};

// Which of a scan's folders the list holds: every folder below the typed one whose path
// passes the filter; with masks, only those that directly hold a matching file, or whose
// files are unknown because they could not be read, and then the typed folder too, last,
// when it holds one.
class TFolderChoice {
  public:
    // Root is the typed folder with its final delimiter, as the scan names it.
    TFolderChoice(std::string Root, const TStringList& Exclusions, const TFileMasks& Masks);

    // The folder Record stands for when the list holds it; its texts are valid while
    // Record's are.
    std::optional<TListedFolder> Listed(const TScanRecord& Record) const;

  private:
    std::optional<TListedFolder> ListedTop(const TScanRecord& Record) const;

    const std::string FRoot;
    const std::string FTyped;  // the typed folder as the list names it
    const TStringList& FExclusions;
    const TFileMasks& FMasks;
};
