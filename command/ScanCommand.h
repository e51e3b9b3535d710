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

// Builds the results from folders given one at a time, in the scan's order: a scan hands
// each folder on as it finds it, and no list of them all is ever held.
class TScanResultsBuilder final : public TPathSink {
  public:
    explicit TScanResultsBuilder(const std::string& FilterText);
    void Add(const std::string& Folder) override;
    // What has been built; the builder starts again empty.
    TScanTexts TakeTexts();
    TScanResults TakeResults();

  private:
    const TStringList FFilterList;
    TScanTexts FTexts;
};

// The results for Folders (a scan's output) under the filter text FilterText.
TScanResults BuildScanResults(const TStringList& Folders, const std::string& FilterText);

// Every folder below Folder, as the Scan command lists them. Observer, when given, follows
// the scan and may stop it; a stopped scan's list holds what was found until then.
TStringList ListFolders(const std::string& Folder, TScanObserver* Observer = nullptr);

// Scans every folder below Folder and builds the results as the folders are found.
// Folder must name an existing folder; the caller checks it first. Observer, when given,
// follows the scan and may stop it; a stopped scan's results hold what was found until
// then.
TScanTexts RunScanCommandInPieces(const std::string& Folder, const std::string& FilterText,
                                  TScanObserver* Observer = nullptr);
TScanResults RunScanCommand(const std::string& Folder, const std::string& FilterText,
                            TScanObserver* Observer = nullptr);
