#pragma once

// The Scan command's results as whole texts, for tests to compare at a glance.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LineEntry.h"
#include "ScanCommand.h"
#include "StringList.h"

// A folder the list notes, with its line in the list.
struct TNote {
    std::size_t Index;  // 0-based
    std::string Path;
    TEntryFault Fault;
    bool NotRead;
    std::string Reason;
    bool InLine;
};

struct TWholeResults {
    std::string Line;
    std::string Lines;  // the folders' paths, one per line: a test's own names hold no line break
    TStringList NotInLine;  // the folders kept out of the line for their entries
    std::vector<TNote> Notes;
    std::size_t LineLength = 0;
    std::size_t BuildLineLength = 0;
    std::optional<std::string> TypedFolderNotRead;
};

inline TWholeResults Whole(TScanResults Results) {
    TWholeResults Whole;
    Whole.Line = Results.Line.TakeWhole();
    std::size_t Index = 0;
    Results.Folders.ForEach([&](const TFolderRecord& Folder) {
        if (Index != 0) Whole.Lines += '\n';
        Whole.Lines += Folder.Path;
        if (Folder.Fault != TEntryFault::None) Whole.NotInLine.emplace_back(Folder.Path);
        if (Folder.Noted())
            Whole.Notes.push_back({Index, std::string(Folder.Path), Folder.Fault, Folder.NotRead,
                                   std::string(Folder.Reason), Folder.InLine});
        ++Index;
    });
    Whole.LineLength = Results.LineLength;
    Whole.BuildLineLength = Results.BuildLineLength;
    Whole.TypedFolderNotRead = std::move(Results.TypedFolderNotRead);
    return Whole;
}

// The results of the command's scan of Folder, whole.
inline TWholeResults WholeScan(const std::string& Folder, const TScanOptions& Options = {},
                               TScanCommandObserver* Observer = nullptr) {
    return Whole(RunScanCommand(Folder, Options, Observer));
}

// The same with only a filter.
inline TWholeResults WholeScan(const std::string& Folder, const std::string& Filter,
                               TScanCommandObserver* Observer = nullptr) {
    TScanOptions Options;
    Options.Filter = Filter;
    return WholeScan(Folder, Options, Observer);
}
