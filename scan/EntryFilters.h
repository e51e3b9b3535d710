#pragma once

// Which entries of a folder a scan hands on, whichever walk reads them.

#include <string>

#include "FileSearch.h"

// The part of Name from its last dot on, or empty when there is none.
inline std::string ExtensionOf(const std::string& Name) {
#ifdef _WIN32
    constexpr const char* KExtensionStops = ".\\:";
#else
    constexpr const char* KExtensionStops = "./";
#endif
    const auto Pos = Name.find_last_of(KExtensionStops);
    if (Pos == std::string::npos || Name[Pos] != '.') return {};
    return Name.substr(Pos);
}

inline bool IsSelfOrParent(const std::string& Name) {
    return Name[0] == '.' && (Name.size() == 1 || (Name.size() == 2 && Name[1] == '.'));
}

// The restrictions of a scan: empty Extension or FileName restrict nothing.
struct TEntryFilters {
    const std::string& Extension;
    const std::string& FileName;
    bool DirectoriesOnly;

    bool Pass(const std::string& Name, unsigned Attr) const {
        if (!Extension.empty() && ExtensionOf(Name) != Extension) return false;
        if (!FileName.empty() && Name != FileName) return false;
        return !(DirectoriesOnly && !(Attr & faDirectory));
    }
};
