#pragma once

#include <string>

#include "ScanCommand.h"
#include "StringList.h"
#include "TamoScanDirectory.h"

// The Scan command's results made step by step: every folder listed first, none left
// unread, then the filter applied to the whole list. The pruned scan of RunScanCommand
// must give exactly these results; the tests check it against them, and the benchmarks
// time the plain scan through them.

// Every folder below Folder, as the scanner lists them, excluded ones and their contents
// included. Observer, when given, follows the scan and may stop it; a stopped scan's list
// holds what was found until then.
TStringList ListEveryFolder(const std::string& Folder, TScanObserver* Observer = nullptr);

// The results for Folders (a full scan's output) under the filter text FilterText.
TScanResults ResultsOfFolderList(const TStringList& Folders, const std::string& FilterText);
