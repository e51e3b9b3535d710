#pragma once

#include <string>
#include <vector>

#include "FolderRecords.h"
#include "FormEntries.h"

// The records of a scan of the typed folder Folder as the line's forms take them, in the
// scan's order: each with where the part below the typed folder starts.
std::vector<TFormFolder> FormFoldersOf(const TFolderRecords& Records, const std::string& Folder);
