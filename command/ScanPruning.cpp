#include "ScanPruning.h"

#include "FilterText.h"

bool FolderWorthReading(const TStringList& Exclusions, bool MasksOn, std::string_view Folder) {
    if (MasksOn && !Folder.empty()) Folder.remove_suffix(1);
    return PassesExclusions(Exclusions, Folder);
}
