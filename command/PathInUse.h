#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "LibraryMacros.h"
#include "LineEntry.h"

// The library path already in use (pasted, or the IDE's own setting): the line goes after
// it, and a scanned folder it already names is not added again. Its text is kept exactly
// as it stands; its macros are expanded only to compare folders and count the build.

// The entries of Text, split at ';', each exactly as it stands; an empty one (between two
// ';' or after the last) is none.
std::vector<std::string_view> LibraryPathEntries(std::string_view Text);

class TPathInUse {
  public:
    TPathInUse() = default;  // none
    TPathInUse(std::string Text, TMacroValues Values, TPathRules Rules);

    // False for none, or for a text of no entry.
    bool Given() const { return !FKeys.empty(); }
    const std::string& Text() const { return FText; }
    const TMacroValues& Values() const { return FValues; }
    TPathRules Rules() const { return FRules; }

    // True when one of its entries names Folder (a folder's path as found).
    bool Holds(std::string_view Folder) const;
    // The macros of its entries that nothing resolves.
    const TUnresolvedMacros& Unresolved() const { return FUnresolved; }
    // Its entries, as they stand, that name no existing folder once expanded, as the IDE
    // greys them out; an entry with a macro nothing resolves is not judged. Asks the
    // file-search layer in force.
    std::vector<std::string> MissingEntries() const;

  private:
    std::string FText;
    TMacroValues FValues;
    TPathRules FRules = NativePathRules();
    std::unordered_set<std::string> FKeys;  // FolderKey of each entry
    TUnresolvedMacros FUnresolved;
};

// The folder Entry of a line names, for reading it: trimmed of blanks, with Folder in
// place of Prefix at its start (when Prefix is not empty) and the macros Values gives
// expanded; the macros it cannot resolve go to Unresolved when given.
std::string EntryFolder(std::string_view Entry, std::string_view Prefix, std::string_view Folder,
                        const TMacroValues& Values, TUnresolvedMacros* Unresolved = nullptr);

// The folders of Line's entries, in its order, as EntryFolder gives them.
std::vector<std::string> LineFolders(std::string_view Line, std::string_view Prefix,
                                     std::string_view Folder, const TMacroValues& Values);

struct TMergedLine {
    std::string Line;
    // The scanned line's entries left out, as the path in use names their folders already,
    // as they stand in that line.
    std::vector<std::string> AlreadyThere;
};

// The line made of ScannedLine (every entry followed by ';'; Prefix, when not empty, in
// place of Folder at an entry's start): the path in use exactly as it stands (with a ';'
// after it when it lacks one), then each scanned entry whose folder it does not name yet,
// in the scanned order. Without a path in use, ScannedLine exactly.
TMergedLine MergedLine(const TPathInUse& PathInUse, std::string_view ScannedLine,
                       std::string_view Prefix, std::string_view Folder);
