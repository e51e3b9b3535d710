#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "FileMasks.h"
#include "LineEntry.h"
#include "StringList.h"
#include "TamoScanDirectory.h"
#include "TextPieces.h"

// Which of the texts a scan builds: both for the window; varnel-line prints only one,
// and the other is left empty (with Lines, NotInLine is left empty too).
enum class TScanTextsWanted { Both, Line, Lines };

// What the Scan command is asked for beyond the folder.
struct TScanOptions {
    std::string Filter;  // the exclusion substrings, separated by commas
    // File masks (FileMasks.h): when not empty, a folder is kept only when it directly
    // holds a file one of them matches, and the typed folder too (last) when it holds one.
    std::string Masks;
    // Takes the place of the typed folder at the start of every entry of the line; empty
    // for none. The list keeps the real paths. Must have no fault (LineEntry.h).
    std::string Prefix;
    TScanTextsWanted Wanted = TScanTextsWanted::Both;
    TPathRules Rules = NativePathRules();  // how the line's reader takes an entry
};

// A folder of the list that is kept out of the line, or that could not be read.
struct TFolderNote {
    // Index of a note on the typed folder that could not be read and is not in the list.
    static constexpr std::size_t KNotListed = static_cast<std::size_t>(-1);

    std::size_t Index;     // the folder's line in Lines (0-based), or KNotListed
    std::string Path;      // as found (bytes)
    TEntryFault Fault;     // why its entry would name another folder (None if it would not)
    bool NotRead = false;  // could not be read, or not to its end
    std::string Reason;    // then the system's word for why
    // In the line: its entry passes the rule and, with masks, one of its files matched.
    bool InLine = false;
};

// What one scan of the command gives: the two texts built from the folders that pass the
// filter, in the scan's order.
struct TScanResults {
    std::string Line;   // every folder whose entry names it exactly, each followed by ';'
    std::string Lines;  // every folder as it is, one per line, no line break after the last
    // The folders of Lines kept out of Line because their entries would name other
    // folders (the faults of their notes).
    TStringList NotInLine;
    std::vector<TFolderNote> Notes;  // in the order of Lines
    std::size_t LineLength = 0;      // UTF-16 code units of Line
    // The same, as the build sees the line: with the prefix replaced by the typed folder.
    std::size_t BuildLineLength = 0;
};

// The same results with both texts in pieces, for a caller that converts them a piece at
// a time.
struct TScanTexts {
    TTextPieces Line;
    TTextPieces Lines;  // one entry per line, as in TScanResults
    TStringList NotInLine;
    std::vector<TFolderNote> Notes;
    std::size_t LineLength = 0;
    std::size_t BuildLineLength = 0;
};

// Builds the results from folders given one at a time, in the scan's order: a scan hands
// each folder on as it finds it, and no list of them all is ever held.
class TScanResultsBuilder final : public TPathSink {
  public:
    // For folders that come from elsewhere than a scan of one typed folder: no masks, no
    // prefix, and the native path rules.
    explicit TScanResultsBuilder(const std::string& FilterText,
                                 TScanTextsWanted Wanted = TScanTextsWanted::Both);
    // For a scan of Folder (as typed).
    TScanResultsBuilder(const std::string& Folder, const TScanOptions& Options);

    void Add(const std::string& Folder) override;
    // A folder whose path, up to its final delimiter, holds an exclusion item: every
    // path below it holds the item too, so the scan need not read it. With masks the
    // folder's own files count, so only a folder whose own path holds an item is not read.
    bool WantsPathsBelow(const std::string& Folder) const override;
    bool LooksAtFiles() const override { return !FMasks.Empty(); }
    bool FileWanted(std::string_view Name) const override { return FMasks.Matches(Name); }
    void FolderRead(const std::string& Folder, bool HoldsWantedFile) override;
    // Folder (with its final delimiter) could not be read, as the scan's observer hears
    // it; the note goes with the folder's line.
    void FolderNotRead(const std::string& Folder, const std::string& Reason);

    // What has been built; the builder starts again empty.
    TScanTexts TakeTexts();
    TScanResults TakeResults();

  private:
    // Lists Path, and puts its entry into the line when it may go there. Rest is the
    // part below the typed folder (what follows the prefix).
    void List(const std::string& Path, std::string_view Rest, bool FilesMatch);
    // True, with the system's reason, when the folder Path (the typed folder when Typed)
    // was not read; the reason is taken once.
    bool TakeNotRead(std::string_view Path, bool Typed, std::string& Reason);
    void NoteUnlistedNotRead();

    const TStringList FFilterList;
    const TScanTextsWanted FWanted;
    const TFileMasks FMasks;
    const std::string FPrefix;
    const TPathRules FRules;
    const std::string FRoot;  // the typed folder with its final delimiter, as the scan lists
    TScanTexts FTexts;
    std::size_t FListed = 0;  // lines of the list so far
    std::string FReadFolder;  // the folder last read, and whether it held a wanted file
    bool FReadHolds = false;
    std::string FNotReadFolder;  // the folder last not read, until its line is listed
    std::string FNotReadReason;
    std::string FEntry;  // the entry for the line, its buffer kept
};

// Scans every folder below Folder and builds the results as the folders are found; a
// folder whose path holds an exclusion item is not read. Folder must name an existing
// folder, and Options.Prefix have no fault; the caller checks both first (a prefix with
// a fault throws std::invalid_argument). Observer, when given, follows the scan, hears of
// every folder that could not be read and may stop the scan; a stopped scan's results
// hold what was found until then. The window and varnel-line take the texts in pieces
// (converted or printed a piece at a time, never held whole twice over); RunScanCommand
// gives both whole, for callers that want each as one string.
TScanTexts RunScanCommandInPieces(const std::string& Folder, const TScanOptions& Options,
                                  TScanObserver* Observer = nullptr);
TScanResults RunScanCommand(const std::string& Folder, const TScanOptions& Options,
                            TScanObserver* Observer = nullptr);

// The same with only the filter: no masks, no prefix, the native path rules.
TScanTexts RunScanCommandInPieces(const std::string& Folder, const std::string& FilterText,
                                  TScanObserver* Observer = nullptr,
                                  TScanTextsWanted Wanted = TScanTextsWanted::Both);
TScanResults RunScanCommand(const std::string& Folder, const std::string& FilterText,
                            TScanObserver* Observer = nullptr);
