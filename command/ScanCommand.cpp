#include "ScanCommand.h"

#include "FilterText.h"
#include "TamoScanDirectory.h"

TScanResults BuildScanResults(const TStringList& Folders, const std::string& FilterText) {
    const TStringList FilterList = ExclusionList(FilterText);
    TScanResults Results;
    // Built whole: growing a control a folder at a time is quadratic.
    for (const std::string& Path : Folders) {
        if (!PassesExclusions(FilterList, Path)) continue;
        Results.Line += TrimBlanks(Path);
        Results.Line += ';';
        Results.Lines += Path;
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
