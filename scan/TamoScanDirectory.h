#pragma once

#include <string>

#include "StringList.h"

// Appends to List the paths of the entries of the folder Path: every subtree before
// its folder (depth-first post-order), entries in the order the file system delivers
// them, each path the folder plus one delimiter plus the entry's name. Empty
// Extension or FileName mean no restriction. Reports nothing: what cannot be read
// contributes nothing. Uses the file-search layer in force.
void ScanDirectory(const std::string& Path, bool Recursive, TStringList* List,
                   const std::string& Extension, const std::string& FileName, bool DirectoriesOnly);
