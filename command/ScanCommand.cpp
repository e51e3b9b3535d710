#include "ScanCommand.h"

#include <stdexcept>
#include <utility>

#include "FileSearch.h"
#include "FilterText.h"
#include "LineLength.h"
#include "LinePrefix.h"

namespace {

TScanResults Joined(TScanTexts Texts) {
    return {Texts.Line.TakeWhole(), Texts.Lines.TakeWhole(), std::move(Texts.NotInLine),
            std::move(Texts.Notes), Texts.LineLength,        Texts.BuildLineLength};
}

TScanOptions FilterOnly(const std::string& FilterText, TScanTextsWanted Wanted) {
    TScanOptions Options;
    Options.Filter = FilterText;
    Options.Wanted = Wanted;
    return Options;
}

// The typed folder as the list names it: the scan's folder path without its final
// delimiter, unless that delimiter is all there is of a root ("/", "C:\").
std::string TypedFolderPath(const std::string& Root) {
    if (Root.size() < 2 || Root[Root.size() - 2] == ':') return Root;
    return Root.substr(0, Root.size() - 1);
}

}  // namespace

TScanResultsBuilder::TScanResultsBuilder(const std::string& FilterText, TScanTextsWanted Wanted)
    : FFilterList(ExclusionList(FilterText)),
      FWanted(Wanted),
      FMasks(""),
      FRules(NativePathRules()),
      FObserver(nullptr) {}

TScanResultsBuilder::TScanResultsBuilder(const std::string& Folder, const TScanOptions& Options,
                                         TScanCommandObserver* Observer)
    : FFilterList(ExclusionList(Options.Filter)),
      FWanted(Options.Wanted),
      FMasks(Options.Masks),
      FPrefix(Options.Prefix),
      FRules(Options.Rules),
      FRoot(FolderPathWithDelimiter(Folder)),
      FObserver(Observer) {}

void TScanResultsBuilder::Hear(const TScanRecord& Record) {
    if (FObserver) FObserver->Heard(Record);
    if (Record.Top) return HearTop(Record);
    if (!Record.Listed) return;
    const std::string_view Folder = Record.ListedPath();
    if (!PassesExclusions(FFilterList, Folder)) return;
    const bool NotRead = Record.Reading == TFolderReading::Partly;
    const bool FilesMatch = FMasks.Empty() || Record.HoldsWantedFile;
    // With masks, a folder none of whose files matched is left out; one not read is listed
    // all the same (its files are unknown), though not put into the line.
    if (!FilesMatch && !NotRead) return;
    const std::string_view Rest =
        Folder.substr(Folder.compare(0, FRoot.size(), FRoot) == 0 ? FRoot.size() : 0);
    List(Folder, Rest, FilesMatch, NotRead, Record.Reason);
}

void TScanResultsBuilder::Add(std::string_view Folder) {
    if (PassesExclusions(FFilterList, Folder)) List(Folder, Folder, true, false, {});
}

bool TScanResultsBuilder::WantsPathsBelow(const std::string& Folder) const {
    if (FMasks.Empty() || Folder.empty()) return PassesExclusions(FFilterList, Folder);
    return PassesExclusions(FFilterList, std::string_view(Folder).substr(0, Folder.size() - 1));
}

// The typed folder is listed only when one of its files matched, last, where post-order
// puts it; one not read and not listed is noted apart.
void TScanResultsBuilder::HearTop(const TScanRecord& Record) {
    const bool NotRead = Record.Reading == TFolderReading::Partly;
    const std::string Typed = TypedFolderPath(FRoot);
    if (!FMasks.Empty() && Record.HoldsWantedFile && PassesExclusions(FFilterList, Typed))
        List(Typed, {}, true, NotRead, Record.Reason);
    else if (NotRead)
        FTexts.Notes.push_back({TFolderNote::KNotListed, Typed, TEntryFault::None, true,
                                std::string(Record.Reason), false});
}

void TScanResultsBuilder::List(std::string_view Path, std::string_view Rest, bool FilesMatch,
                               bool NotRead, std::string_view Reason) {
    const bool Prefixed = !FPrefix.empty();
    const TEntryFault Fault = EntryFault(Path, Prefixed ? Path.size() - Rest.size() : 0, FRules);
    const bool InLine = Fault == TEntryFault::None && FilesMatch;
    if (FWanted != TScanTextsWanted::Lines) {
        if (InLine) {
            const std::string_view Real = TrimmedBlanks(Path);
            const std::size_t RealLength = Utf16Length(Real);
            if (Prefixed) {
                FEntry = PrefixedEntry(FPrefix, Rest);
                FTexts.Line.Append(FEntry, ';');
                FTexts.LineLength += Utf16Length(FEntry) + 1;
            } else {
                FTexts.Line.Append(Real, ';');
                FTexts.LineLength += RealLength + 1;
            }
            FTexts.BuildLineLength += RealLength + 1;
        } else if (Fault != TEntryFault::None) {
            FTexts.NotInLine.emplace_back(Path);
        }
    }
    if (FWanted != TScanTextsWanted::Line) FTexts.Lines.Append(Path, '\n');
    if (Fault != TEntryFault::None || NotRead)
        FTexts.Notes.push_back(
            {FListed, std::string(Path), Fault, NotRead, std::string(Reason), InLine});
    ++FListed;
}

TScanTexts TScanResultsBuilder::TakeTexts() {
    FTexts.Lines.DropLastByte();  // no empty line after the last folder
    FListed = 0;
    return std::exchange(FTexts, TScanTexts{});
}

TScanResults TScanResultsBuilder::TakeResults() {
    return Joined(TakeTexts());
}

TScanTexts RunScanCommandInPieces(const std::string& Folder, const TScanOptions& Options,
                                  TScanCommandObserver* Observer) {
    if (PrefixFault(Options.Prefix) != TPrefixFault::None)
        throw std::invalid_argument("the prefix cannot start entries of the line: " +
                                    ShownPath(Options.Prefix));
    TScanResultsBuilder Builder(Folder, Options, Observer);
    WalkDirectory(Folder, TWalkOptions{}, Builder, Observer);
    return Builder.TakeTexts();
}

TScanResults RunScanCommand(const std::string& Folder, const TScanOptions& Options,
                            TScanCommandObserver* Observer) {
    return Joined(RunScanCommandInPieces(Folder, Options, Observer));
}

TScanTexts RunScanCommandInPieces(const std::string& Folder, const std::string& FilterText,
                                  TScanCommandObserver* Observer, TScanTextsWanted Wanted) {
    return RunScanCommandInPieces(Folder, FilterOnly(FilterText, Wanted), Observer);
}

TScanResults RunScanCommand(const std::string& Folder, const std::string& FilterText,
                            TScanCommandObserver* Observer) {
    return Joined(
        RunScanCommandInPieces(Folder, FilterOnly(FilterText, TScanTextsWanted::Both), Observer));
}
