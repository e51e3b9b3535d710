#include "ScanCommand.h"

#include <stdexcept>
#include <utility>

#include "FileSearch.h"
#include "FilterText.h"
#include "LinePrefix.h"
#include "ScanPruning.h"

TScanResultsBuilder::TScanResultsBuilder(const std::string& Folder, const TScanOptions& Options,
                                         TScanCommandObserver* Observer)
    : FExclusions(ExclusionList(Options.Filter)),
      FMasks(Options.Masks),
      FWanted(Options.Wanted),
      FRules(Options.Rules),
      FObserver(Observer),
      FChoice(FolderPathWithDelimiter(Folder), FExclusions, FMasks),
      FLine(Options.Prefix, FolderPathWithDelimiter(Folder)) {}

void TScanResultsBuilder::Hear(const TScanRecord& Record) {
    if (FObserver) FObserver->Heard(Record);
    if (const std::optional<TListedFolder> Folder = FChoice.Listed(Record))
        List(*Folder);
    else if (Record.Top && Record.Reading == TFolderReading::Partly)
        FResults.TypedFolderNotRead = std::string(Record.Reason);
}

bool TScanResultsBuilder::WantsPathsBelow(const std::string& Folder) const {
    return FolderWorthReading(FExclusions, !FMasks.Empty(), Folder);
}

void TScanResultsBuilder::List(const TListedFolder& Folder) {
    const TEntryFault Fault =
        EntryFault(Folder.Path, FLine.Prefixed() ? Folder.TypedLength : 0, FRules);
    const TFolderRecord Record{Folder.Path, Fault, Folder.NotRead, Folder.Reason,
                               Fault == TEntryFault::None && Folder.FilesMatch};
    if (Record.InLine && FWanted != TResultsWanted::List)
        FLine.Append(Folder.Path, Folder.TypedLength);
    if (FWanted != TResultsWanted::Line || Record.Noted()) FResults.Folders.Append(Record);
}

TScanResults TScanResultsBuilder::TakeResults() {
    FResults.Line = FLine.TakeLine();
    FResults.LineLength = FLine.LineLength();
    FResults.BuildLineLength = FLine.BuildLineLength();
    return std::move(FResults);
}

TScanResults RunScanCommand(const std::string& Folder, const TScanOptions& Options,
                            TScanCommandObserver* Observer) {
    if (PrefixFault(Options.Prefix) != TEntryFault::None)
        throw std::invalid_argument("the prefix cannot start entries of the line: " +
                                    ShownPath(Options.Prefix));
    TScanResultsBuilder Builder(Folder, Options, Observer);
    WalkDirectory(Folder, TWalkOptions{}, Builder, Observer);
    return Builder.TakeResults();
}
