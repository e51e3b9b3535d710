#include "FolderChoice.h"

#include <utility>

#include "FilterText.h"

namespace {

// The typed folder as the list names it: the scan's folder path without its final
// delimiter, unless that delimiter is all there is of a root ("/", "C:\").
std::string TypedFolderPath(const std::string& Root) {
    if (Root.size() < 2 || Root[Root.size() - 2] == ':') return Root;
    return Root.substr(0, Root.size() - 1);
}

}  // namespace

TFolderChoice::TFolderChoice(std::string Root, const TStringList& Exclusions,
                             const TFileMasks& Masks)
    : FRoot(std::move(Root)),
      FTyped(TypedFolderPath(FRoot)),
      FExclusions(Exclusions),
      FMasks(Masks) {}

std::optional<TListedFolder> TFolderChoice::Listed(const TScanRecord& Record) const {
    if (Record.Top) return ListedTop(Record);
    if (!Record.Listed) return std::nullopt;
    const std::string_view Path = Record.ListedPath();
    if (!PassesExclusions(FExclusions, Path)) return std::nullopt;
    const bool NotRead = Record.Reading == TFolderReading::Partly;
    const bool FilesMatch = FMasks.Empty() || Record.HoldsWantedFile;
    // With masks, a folder none of whose files matched is left out; one not read is listed
    // all the same (its files are unknown), though not put into the line.
    if (!FilesMatch && !NotRead) return std::nullopt;
    const std::size_t Typed = Path.compare(0, FRoot.size(), FRoot) == 0 ? FRoot.size() : 0;
    return TListedFolder{Path, Typed, FilesMatch, NotRead, Record.Reason};
}

std::optional<TListedFolder> TFolderChoice::ListedTop(const TScanRecord& Record) const {
    if (FMasks.Empty() || !Record.HoldsWantedFile || !PassesExclusions(FExclusions, FTyped))
        return std::nullopt;
    return TListedFolder{FTyped, FTyped.size(), true, Record.Reading == TFolderReading::Partly,
                         Record.Reason};
}
