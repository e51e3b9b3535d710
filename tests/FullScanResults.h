#pragma once

#include <string>

#include "StringList.h"
#include "TamoScanDirectory.h"
#include "WholeResults.h"

// The Scan command's results made step by step: every folder listed first, none left
// unread, then the command's own results built from that whole list. The pruned scan of
// RunScanCommand must give exactly these results: what it leaves unread must change
// nothing.

// Every folder below Folder, as the scanner lists them, excluded ones and their contents
// included. Observer, when given, follows the scan and may stop it; a stopped scan's list
// holds what was found until then.
TStringList ListEveryFolder(const std::string& Folder, TScanObserver* Observer = nullptr);

// The results for Folders (a full scan's output) under the filter text FilterText, each
// folder taken as read to its end.
TWholeResults ResultsOfFolderList(const TStringList& Folders, const std::string& FilterText);
