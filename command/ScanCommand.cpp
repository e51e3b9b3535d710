#include "ScanCommand.h"

#include <stdexcept>
#include <utility>

#include "Blanks.h"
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

bool IsFolderOf(std::string_view Folder, std::string_view Path) {
    return Folder.size() == Path.size() + 1 && Folder.substr(0, Path.size()) == Path;
}

// Follows the scan for the builder, which notes every folder that could not be read,
// and passes everything on to the caller's observer, if any.
class TNotReadRecorder final : public TScanObserver {
  public:
    TNotReadRecorder(TScanResultsBuilder& Builder, TScanObserver* Caller)
        : FBuilder(Builder), FCaller(Caller) {}
    void FolderEntered(const std::string& Folder, std::size_t Listed) override {
        if (FCaller) FCaller->FolderEntered(Folder, Listed);
    }
    bool StopRequested() const override { return FCaller && FCaller->StopRequested(); }
    void FolderNotRead(const std::string& Folder, const std::string& Reason) override {
        FBuilder.FolderNotRead(Folder, Reason);
        if (FCaller) FCaller->FolderNotRead(Folder, Reason);
    }

  private:
    TScanResultsBuilder& FBuilder;
    TScanObserver* const FCaller;
};

}  // namespace

TScanResultsBuilder::TScanResultsBuilder(const std::string& FilterText, TScanTextsWanted Wanted)
    : FFilterList(ExclusionList(FilterText)),
      FWanted(Wanted),
      FMasks(""),
      FRules(NativePathRules()) {}

TScanResultsBuilder::TScanResultsBuilder(const std::string& Folder, const TScanOptions& Options)
    : FFilterList(ExclusionList(Options.Filter)),
      FWanted(Options.Wanted),
      FMasks(Options.Masks),
      FPrefix(Options.Prefix),
      FRules(Options.Rules),
      FRoot(FolderPathWithDelimiter(Folder)) {}

void TScanResultsBuilder::Add(const std::string& Folder) {
    if (!PassesExclusions(FFilterList, Folder)) return;
    const bool FilesMatch = FMasks.Empty() || (FReadHolds && IsFolderOf(FReadFolder, Folder));
    // With masks, a folder none of whose files matched is left out; one not read is listed
    // all the same (its files are unknown), though not put into the line.
    if (!FilesMatch && !IsFolderOf(FNotReadFolder, Folder)) return;
    const std::string_view Rest = std::string_view(Folder).substr(
        Folder.compare(0, FRoot.size(), FRoot) == 0 ? FRoot.size() : 0);
    List(Folder, Rest, FilesMatch);
}

bool TScanResultsBuilder::WantsPathsBelow(const std::string& Folder) const {
    if (FMasks.Empty() || Folder.empty()) return PassesExclusions(FFilterList, Folder);
    return PassesExclusions(FFilterList, std::string_view(Folder).substr(0, Folder.size() - 1));
}

void TScanResultsBuilder::FolderRead(const std::string& Folder, bool HoldsWantedFile) {
    FReadFolder = Folder;
    FReadHolds = HoldsWantedFile;
    if (Folder != FRoot || !HoldsWantedFile) return;
    // The typed folder, read to the end: last, where post-order puts it.
    const std::string Typed(TypedFolderAsListed(FRoot));
    if (PassesExclusions(FFilterList, Typed)) List(Typed, {}, true);
}

void TScanResultsBuilder::FolderNotRead(const std::string& Folder, const std::string& Reason) {
    NoteUnlistedNotRead();
    FNotReadFolder = Folder;
    FNotReadReason = Reason;
}

bool TScanResultsBuilder::TakeNotRead(std::string_view Path, bool Typed, std::string& Reason) {
    if (FNotReadFolder.empty() ||
        !(IsFolderOf(FNotReadFolder, Path) || (Typed && FNotReadFolder == FRoot)))
        return false;
    Reason = std::move(FNotReadReason);
    FNotReadFolder.clear();
    return true;
}

// A folder not read whose line never came: the typed folder (never listed unless one of
// its files matched), or one the filter dropped.
void TScanResultsBuilder::NoteUnlistedNotRead() {
    if (FNotReadFolder.empty()) return;
    if (FNotReadFolder == FRoot) {
        const std::string Typed(TypedFolderAsListed(FRoot));
        FTexts.Notes.push_back({TFolderNote::KNotListed, Typed, TEntryFault::None, true,
                                std::move(FNotReadReason), false});
    }
    FNotReadFolder.clear();
}

void TScanResultsBuilder::List(const std::string& Path, std::string_view Rest, bool FilesMatch) {
    const bool Prefixed = !FPrefix.empty();
    const TEntryFault Fault = EntryFault(Path, Prefixed ? Path.size() - Rest.size() : 0, FRules);
    std::string Reason;
    const bool NotRead = TakeNotRead(Path, Rest.empty(), Reason);
    const bool InLine = Fault == TEntryFault::None && FilesMatch;
    if (FWanted != TScanTextsWanted::Lines) {
        if (InLine) {
            if (Prefixed) {
                FEntry = PrefixedEntry(FPrefix, Rest);
                FTexts.Line.Append(FEntry, ';');
                FTexts.LineLength += Utf16Length(FEntry) + 1;
                FTexts.BuildLineLength += EntryLengthForBuild(FEntry, FPrefix, FRoot) + 1;
            } else {
                const std::string_view Real = TrimmedBlanks(Path);
                const std::size_t RealLength = Utf16Length(Real);
                FTexts.Line.Append(Real, ';');
                FTexts.LineLength += RealLength + 1;
                FTexts.BuildLineLength += RealLength + 1;
            }
        } else if (Fault != TEntryFault::None) {
            FTexts.NotInLine.push_back(Path);
        }
    }
    if (FWanted != TScanTextsWanted::Line) FTexts.Lines.Append(Path, '\n');
    if (Fault != TEntryFault::None || NotRead)
        FTexts.Notes.push_back({FListed, Path, Fault, NotRead, std::move(Reason), InLine});
    ++FListed;
}

TScanTexts TScanResultsBuilder::TakeTexts() {
    NoteUnlistedNotRead();
    FTexts.Lines.DropLastByte();  // no empty line after the last folder
    FListed = 0;
    FReadFolder.clear();
    FReadHolds = false;
    return std::exchange(FTexts, TScanTexts{});
}

TScanResults TScanResultsBuilder::TakeResults() {
    return Joined(TakeTexts());
}

TScanTexts RunScanCommandInPieces(const std::string& Folder, const TScanOptions& Options,
                                  TScanObserver* Observer) {
    if (PrefixFault(Options.Prefix) != TEntryFault::None)
        throw std::invalid_argument("the prefix cannot start entries of the line: " +
                                    ShownPath(Options.Prefix));
    TScanResultsBuilder Builder(Folder, Options);
    TNotReadRecorder Recorder(Builder, Observer);
    ScanDirectory(Folder, KRecursive, Builder, KAnyExtension, KAnyName, KDirectoriesOnly,
                  &Recorder);
    return Builder.TakeTexts();
}

TScanResults RunScanCommand(const std::string& Folder, const TScanOptions& Options,
                            TScanObserver* Observer) {
    return Joined(RunScanCommandInPieces(Folder, Options, Observer));
}

TScanTexts RunScanCommandInPieces(const std::string& Folder, const std::string& FilterText,
                                  TScanObserver* Observer, TScanTextsWanted Wanted) {
    return RunScanCommandInPieces(Folder, FilterOnly(FilterText, Wanted), Observer);
}

TScanResults RunScanCommand(const std::string& Folder, const std::string& FilterText,
                            TScanObserver* Observer) {
    return Joined(
        RunScanCommandInPieces(Folder, FilterOnly(FilterText, TScanTextsWanted::Both), Observer));
}
