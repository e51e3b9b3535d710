#pragma once

#include <string>

#include "StringList.h"
#include "TamoScanDirectory.h"
#include "TextPieces.h"

// What one scan of the command gives: the two texts built from the folders that pass the
// filter, in the scan's order.
struct TScanResults {
    std::string Line;   // every folder, trimmed, each followed by ';'
    std::string Lines;  // every folder as it is, one per line, no line break after the last
    // The folders of Lines whose names are not UTF-8, kept out of Line: no text names them.
    TStringList NotInLine;
};

// The same results with both texts in pieces, for a caller that converts them a piece at
// a time.
struct TScanTexts {
    TTextPieces Line;
    TTextPieces Lines;  // one entry per line, as in TScanResults
    TStringList NotInLine;
};

// Which of the texts a scan builds: both for the window; varnel-line prints only one,
// and the other is left empty (with Lines, NotInLine is left empty too).
enum class TScanTextsWanted { Both, Line, Lines };

// Builds the results from folders given one at a time, in the scan's order: a scan hands
// each folder on as it finds it, and no list of them all is ever held.
class TScanResultsBuilder final : public TPathSink {
  public:
    explicit TScanResultsBuilder(const std::string& FilterText,
                                 TScanTextsWanted Wanted = TScanTextsWanted::Both);
    void Add(const std::string& Folder) override;
    // A folder whose path, up to its final delimiter, holds an exclusion item: every
    // path below it holds the item too, so the scan need not read it.
    bool WantsPathsBelow(const std::string& Folder) const override;
    // What has been built; the builder starts again empty.
    TScanTexts TakeTexts();
    TScanResults TakeResults();

  private:
    const TStringList FFilterList;
    const TScanTextsWanted FWanted;
    TScanTexts FTexts;
};

// Scans every folder below Folder and builds the results as the folders are found; a
// folder whose path holds an exclusion item is not read. Folder must name an existing
// folder; the caller checks it first. Observer, when given, follows the scan, hears of
// every folder that could not be read and may stop the scan; a stopped scan's results
// hold what was found until then. The window and varnel-line take the texts in pieces
// (converted or printed a piece at a time, never held whole twice over); RunScanCommand
// gives both whole, for callers that want each as one string.
TScanTexts RunScanCommandInPieces(const std::string& Folder, const std::string& FilterText,
                                  TScanObserver* Observer = nullptr,
                                  TScanTextsWanted Wanted = TScanTextsWanted::Both);
TScanResults RunScanCommand(const std::string& Folder, const std::string& FilterText,
                            TScanObserver* Observer = nullptr);
