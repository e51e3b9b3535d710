#pragma once

#include <string>
#include <vector>

#include "FileMasks.h"
#include "LineEntry.h"

// Units that stand in more than one folder of the library path. The compiler takes a
// unit from the first folder of the path that holds it, so a unit found twice is taken
// from there whatever the others hold (the usual sign: "unit X was compiled with a
// different version"). A unit is a file the masks match, named without its extension:
// X.pas and X.dcu are the same unit X.

// A folder of the path and the names of its own files (not those of folders below it).
struct TFolderFiles {
    std::string Folder;
    std::vector<std::string> Files;
};

struct TUnitFoundTwice {
    std::string Unit;                 // as its first file names it, without the extension
    std::string Taken;                // the folder the compiler takes it from: the first
    std::vector<std::string> Hidden;  // the other folders holding it, in the path's order
};

// Every unit that Masks match in more than one of Folders (given in the path's order),
// in the order their first folders stand in the path, and within one folder by name.
// Names and folders compare as Rules' system compares them; a folder that stands twice
// in the path counts once.
std::vector<TUnitFoundTwice> UnitsFoundTwice(const std::vector<TFolderFiles>& Folders,
                                             const TFileMasks& Masks, TPathRules Rules);

// The names of Folder's own files (links to files too), read through the file-search
// layer in force; none when it cannot be read.
std::vector<std::string> FolderFileNames(const std::string& Folder);
