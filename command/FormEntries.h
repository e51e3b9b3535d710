#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "LineEntry.h"

// The entries every form of the line writes, made once from the folders of a scan: the
// line, a compiler's response file, a project file's search path and the JSON document
// are each a view of these.

// One folder of the list, as the forms take it.
struct TFormFolder {
    std::string Path;       // as found (bytes)
    std::size_t Below = 0;  // byte offset of the part below the typed folder (0: none known)
    bool InLine = false;    // the scan put it into the line
    TEntryFault Fault = TEntryFault::None;  // why not, when its entry would name another
    bool NotRead = false;                   // could not be read, or not to its end
    std::string Reason;                     // then the system's word for why
};

// How the entries are written.
struct TEntryOptions {
    // Takes the place of the typed folder (the part of each path before Below); empty for
    // none. It has no fault (LinePrefix.h).
    std::string Prefix;
    // Entries relative to this folder ("..", where needed); not together with a prefix.
    std::optional<std::string> RelativeTo;
    bool FoldPlatforms = false;  // platform and configuration segments as variables
    TPathRules Rules = NativePathRules();
};

// One entry of the line and the folder it was first written for.
struct TFormEntry {
    std::string Text;
    std::size_t Folder;  // index into the folders
};

struct TFormEntries {
    static constexpr std::size_t KNoEntry = static_cast<std::size_t>(-1);

    std::vector<TFormEntry> Entries;  // in the line's order
    // For every folder: the index of its entry (folded folders share one), or KNoEntry.
    std::vector<std::size_t> EntryOf;
    // For every folder in the line whose relative entry would name another folder: why
    // (the entry rule, applied to what the entry now is); None for the others.
    std::vector<TEntryFault> RelativeFault;
    std::size_t LineLength = 0;  // UTF-16 code units of the line, a ';' after every entry
    // The same as the build sees it: the prefix replaced by the typed folder, and the
    // longest platform and configuration names in place of the variables.
    std::size_t BuildLineLength = 0;
};

// The entries for Folders, in their order. Throws std::invalid_argument when Options ask
// for a prefix and a relative folder together.
TFormEntries MakeFormEntries(const std::vector<TFormFolder>& Folders, const TEntryOptions& Options);
