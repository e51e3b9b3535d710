#include "FullScanResults.h"

TStringList ListEveryFolder(const std::string& Folder, TScanObserver* Observer) {
    TStringList FolderList;
    ScanDirectory(Folder, KRecursive, &FolderList, KAnyExtension, KAnyName, KDirectoriesOnly,
                  Observer);
    return FolderList;
}

TScanResults ResultsOfFolderList(const TStringList& Folders, const std::string& FilterText) {
    TScanResultsBuilder Builder(FilterText);
    for (const std::string& Folder : Folders) Builder.Add(Folder);
    return Builder.TakeResults();
}
