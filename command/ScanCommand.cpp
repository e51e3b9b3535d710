#include "ScanCommand.h"

#include <vector>

#include "FilterText.h"
#include "TamoScanDirectory.h"
#include "Utf8Text.h"

TScanResults BuildScanResults(const TStringList& Folders, const std::string& FilterText) {
    const TStringList FilterList = ExclusionList(FilterText);
    // Measured first, then filled: grown a folder at a time, each text would pass through
    // copies of up to twice its final size, tens of megabytes on a big tree.
    std::vector<bool> Kept(Folders.size());
    std::size_t LineSize = 0;
    std::size_t LinesSize = 0;
    for (std::size_t I = 0; I < Folders.size(); ++I) {
        if (!PassesExclusions(FilterList, Folders[I])) continue;
        Kept[I] = true;
        LineSize += TrimBlanks(Folders[I]).size() + 1;
        LinesSize += Folders[I].size() + 1;
    }
    TScanResults Results;
    Results.Line.reserve(LineSize);
    Results.Lines.reserve(LinesSize);
    // Built whole: growing a control a folder at a time is quadratic.
    for (std::size_t I = 0; I < Folders.size(); ++I) {
        if (!Kept[I]) continue;
        if (IsUtf8(Folders[I])) {
            Results.Line += TrimBlanks(Folders[I]);
            Results.Line += ';';
        } else {
            Results.NotInLine.push_back(Folders[I]);
        }
        Results.Lines += Folders[I];
        Results.Lines += '\n';
    }
    if (!Results.Lines.empty()) Results.Lines.pop_back();  // no empty line after the last folder
    return Results;
}

TStringList ListFolders(const std::string& Folder, TScanObserver* Observer) {
    TStringList FolderList;
    ScanDirectory(Folder, true, &FolderList, "", "", true, Observer);
    return FolderList;
}

TScanResults RunScanCommand(const std::string& Folder, const std::string& FilterText,
                            TScanObserver* Observer) {
    return BuildScanResults(ListFolders(Folder, Observer), FilterText);
}
