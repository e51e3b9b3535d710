#pragma once

#include <string_view>

#include "StringList.h"

// True when a scan of the command must read Folder (given with its final delimiter): false
// when no folder below it can be kept. A folder whose path, up to that delimiter, holds an
// exclusion item has every path below it holding the item too. With masks the folder's
// own files count, so only a folder whose own path holds an item is not read.
bool FolderWorthReading(const TStringList& Exclusions, bool MasksOn, std::string_view Folder);
