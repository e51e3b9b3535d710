#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "FileMasks.h"
#include "FolderChoice.h"
#include "FolderRecords.h"
#include "LineBuilder.h"
#include "LineEntry.h"
#include "StringList.h"
#include "TamoScanDirectory.h"
#include "TextPieces.h"

// What a scan builds: everything for the window; varnel-line prints either the line or
// the list, and the other is not built.
enum class TResultsWanted {
    Both,  // the line, and a record of every listed folder
    Line,  // the line, and records only of the folders the list notes (TFolderRecord::Noted)
    List,  // a record of every listed folder, no line
};

// What the Scan command is asked for beyond the folder.
struct TScanOptions {
    std::string Filter;  // the exclusion substrings, separated by commas
    // File masks (FileMasks.h): when not empty, a folder is kept only when it directly
    // holds a file one of them matches, and the typed folder too (last) when it holds one.
    std::string Masks;
    // Takes the place of the typed folder at the start of every entry of the line; empty
    // for none. The list keeps the real paths. Must have no fault (LineEntry.h).
    std::string Prefix;
    TResultsWanted Wanted = TResultsWanted::Both;
    TPathRules Rules = NativePathRules();  // how the line's reader takes an entry
};

// What one scan of the command gives, in the scan's order.
struct TScanResults {
    // A record per listed folder (with TResultsWanted::Line, per noted one).
    TFolderRecords Folders;
    TTextPieces Line;            // every folder whose entry names it exactly, each followed by ';'
    std::size_t LineLength = 0;  // UTF-16 code units of Line
    // The same, as the build sees the line: with the prefix replaced by the typed folder.
    std::size_t BuildLineLength = 0;
    // The typed folder could not be read (to its end), and the list does not hold it: the
    // system's words for why.
    std::optional<std::string> TypedFolderNotRead;
};

// Follows a Scan command: its scan's progress and stop, and every record as the scan
// hands it on, for a caller that tells of some at once (varnel-line names each folder
// that could not be read as the scan meets it).
class TScanCommandObserver : public TScanObserver {
  public:
    virtual void Heard(const TScanRecord& /*Record*/) {}
};

// Builds the results from a scan's records, one at a time, in the scan's order: a scan
// hands each folder on as it finds it, and no list of them all is ever held.
class TScanResultsBuilder final : public TScanSink {
  public:
    // For a scan of Folder (as typed); Observer, when given, hears every record first.
    TScanResultsBuilder(const std::string& Folder, const TScanOptions& Options,
                        TScanCommandObserver* Observer = nullptr);

    void Hear(const TScanRecord& Record) override;
    bool WantsPathsBelow(const std::string& Folder) const override;
    bool LooksAtFiles() const override { return !FMasks.Empty(); }
    bool FileWanted(std::string_view Name) const override { return FMasks.Matches(Name); }

    // What has been built.
    TScanResults TakeResults();

  private:
    void List(const TListedFolder& Folder);

    const TStringList FExclusions;
    const TFileMasks FMasks;
    const TResultsWanted FWanted;
    const TPathRules FRules;
    TScanCommandObserver* const FObserver;
    const TFolderChoice FChoice;
    TLineBuilder FLine;
    TScanResults FResults;
};

// Scans every folder below Folder and builds the results as the folders are found; a
// folder whose path holds an exclusion item is not read. Folder must name an existing
// folder, and Options.Prefix have no fault; the caller checks both first (a prefix with
// a fault throws std::invalid_argument). Observer, when given, follows the scan, hears
// every record and may stop the scan; a stopped scan's results hold what was found until
// then. The results are in pieces: the window and varnel-line convert or print them a
// piece at a time, so that they never exist whole twice over.
TScanResults RunScanCommand(const std::string& Folder, const TScanOptions& Options,
                            TScanCommandObserver* Observer = nullptr);
