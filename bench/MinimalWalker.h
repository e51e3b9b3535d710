#pragma once

#include <string>
#include <vector>

// Appends to Out the paths of all folders below Root, every subtree before its folder,
// in the order the file system delivers them, as Root + "/" + name. The fewest system
// calls one thread can get away with: the yardstick for ScanDirectory. A link to a
// folder is listed but not followed; a folder that cannot be opened is listed, empty.
void WalkFolders(const std::string& Root, std::vector<std::string>& Out);
