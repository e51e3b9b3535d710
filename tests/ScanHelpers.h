#pragma once

#include <algorithm>
#include <string>

#include "FileSearch.h"
#include "StringList.h"
#include "TamoScanDirectory.h"

// The relative paths of a scan's output below Root, sorted, with "/" between components:
// what was found, independent of the file system's order.
inline TStringList RelativeSorted(const TStringList& List, const std::string& Root) {
    TStringList Out;
    for (const std::string& Path : List) {
        std::string Rel = Path.substr(0, Root.size()) == Root ? Path.substr(Root.size()) : Path;
        if (!Rel.empty() && Rel.front() == PathDelim) Rel.erase(0, 1);
        std::replace(Rel.begin(), Rel.end(), PathDelim, '/');
        Out.push_back(Rel);
    }
    std::sort(Out.begin(), Out.end());
    return Out;
}

// True when no path is followed by one of its descendants: every subtree precedes its
// folder.
inline bool IsPostOrder(const TStringList& List) {
    for (std::size_t I = 0; I < List.size(); ++I) {
        const std::string Prefix = List[I] + PathDelim;
        for (std::size_t J = I + 1; J < List.size(); ++J)
            if (List[J].compare(0, Prefix.size(), Prefix) == 0) return false;
    }
    return true;
}

inline TStringList ScanFolders(const std::string& Path) {
    TStringList List;
    ScanDirectory(Path, KRecursive, &List, KAnyExtension, KAnyName, KDirectoriesOnly);
    return List;
}
