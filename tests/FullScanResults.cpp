#include "FullScanResults.h"

#include "FileSearch.h"

TStringList ListEveryFolder(const std::string& Folder, TScanObserver* Observer) {
    TStringList FolderList;
    ScanDirectory(Folder, KRecursive, &FolderList, KAnyExtension, KAnyName, KDirectoriesOnly,
                  Observer);
    return FolderList;
}

TWholeResults ResultsOfFolderList(const TStringList& Folders, const std::string& FilterText) {
    TScanOptions Options;
    Options.Filter = FilterText;
    TScanResultsBuilder Builder("", Options);
    for (const std::string& Folder : Folders) {
        const std::string Path = Folder + PathDelim;
        TScanRecord Record;
        Record.Path = Path;
        Record.Folder = true;
        Record.Listed = true;
        Record.Reading = TFolderReading::Whole;
        Builder.Hear(Record);
    }
    return Whole(Builder.TakeResults());
}
