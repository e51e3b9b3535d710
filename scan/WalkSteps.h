#pragma once

// The steps every walk of a scan takes alike, whichever thread reads its folders: which
// entries are skipped and listed, and how a folder was left.

#include <string>

#include "FileSearch.h"
#include "TamoScanDirectory.h"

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

// True when the entry passes the walk's filters.
inline bool PassesFilters(const TWalkOptions& Options, const std::string& Name, unsigned Attr) {
    if (!Options.Extension.empty() && ExtensionOf(Name) != Options.Extension) return false;
    if (!Options.FileName.empty() && Name != Options.FileName) return false;
    return (Attr & faDirectory) || Options.Entries == TWalkEntries::Every;
}

// True when the walk goes into the entry, as far as the entry itself tells.
inline bool GoesInto(const TWalkOptions& Options, unsigned Attr) {
    return Options.Depth == TWalkDepth::Recursive && (Attr & faDirectory);
}

// How the walk left a folder it went into or tried to.
struct TFolderEnd {
    TFolderReading Reading = TFolderReading::NotEntered;
    std::string Reason;
    bool HoldsWantedFile = false;
};

// How a folder was left when Error ended its reading: to its end when Error only marks
// the end of its entries.
inline TFolderEnd Ended(const TFileSearch& Layer, int Error, bool HoldsWantedFile) {
    if (Layer.NoMoreEntries(Error)) return {TFolderReading::Whole, {}, HoldsWantedFile};
    return {TFolderReading::Partly, Layer.ErrorText(Error), HoldsWantedFile};
}
