#include "TamoScanDirectory.h"

#include <string>
#include <vector>

#include "FileSearch.h"
#include "ReadAheadWalk.h"
#include "ScanThreads.h"
#include "WalkSteps.h"

namespace {

// One folder on the current descent: its open enumeration, standing on the entry under
// consideration, and the length of the walk's path up to the folder's delimiter.
struct TFrame {
    TSearchRec Rec;
    std::size_t PathLength;
    bool HoldsWantedFile = false;  // one of the folder's files is one the sink wants
};

// The walk is a loop over an explicit stack rather than recursion, so that a deep tree
// cannot overflow the call stack. An entry is heard when it has been considered: at once
// when it is not entered, or when the frame of its own folder is done; so every subtree
// precedes its folder (post-order).
class TScan {
  public:
    TScan(TFileSearch& Layer, const TWalkOptions& Options, TScanSink& Sink, TScanObserver* Observer,
          std::size_t Listed)
        : FLayer(Layer),
          FOptions(Options),
          FSink(Sink),
          FObserver(Observer),
          FLooksAtFiles(Sink.LooksAtFiles()),
          FListed(Listed) {}

    // Root is the normalised folder path: it ends with the delimiter.
    void Run(const std::string& Root) {
        FPath = Root;
        TFolderEnd End;
        if (FSink.WantsPathsBelow(FPath)) {
            if (FObserver) FObserver->FolderEntered(FPath, FListed);
            TSearchRec Rec;
            if (const int Error = FLayer.FindFirst(FPath + "*.*", faAnyFile, Rec)) {
                End = Ended(Error, false);
            } else {
                FStack.push_back({std::move(Rec), FPath.size()});
                if (!Walk(End)) return;
            }
        }
        TScanRecord Record{FPath, true, true, false, End.Reading, End.Reason, End.HoldsWantedFile};
        FSink.Hear(Record);
    }

  private:
    // Walks the descent until the top folder is done, leaving its end in TopEnd; false
    // when the walk was stopped.
    bool Walk(TFolderEnd& TopEnd) {
        while (!FStack.empty()) {
            if (FObserver && FObserver->StopRequested()) return false;
            TFrame& Frame = FStack.back();
            if (!IsSelfOrParent(Frame.Rec.Name)) {
                if (FLooksAtFiles) LookAtFile(Frame);
                if (!ShouldDescend(Frame.Rec)) {
                    Consider(Frame, {});
                } else if (TFolderEnd End; !Descend(Frame, End)) {
                    Consider(Frame, End);
                } else {
                    continue;
                }
            }
            if (Advance(TopEnd)) return true;
        }
        return true;
    }

    // Once one file of a folder is wanted, the others need not be looked at. The name is
    // asked about first: it costs no call to the system, while telling a link to a file
    // from another link may.
    void LookAtFile(TFrame& Frame) {
        if (Frame.HoldsWantedFile || (Frame.Rec.Attr & faDirectory)) return;
        Frame.HoldsWantedFile = FSink.FileWanted(Frame.Rec.Name) && FLayer.IsFile(Frame.Rec);
    }

    bool ShouldDescend(const TSearchRec& Rec) const { return GoesInto(FOptions, Rec.Attr); }

    // Opens the folder of Frame's entry from Frame's enumeration and makes it the top of
    // the descent; false, with how the folder was left in End, when it cannot be opened
    // or must not be entered. A folder below which the sink wants nothing is not even
    // opened.
    bool Descend(TFrame& Frame, TFolderEnd& End) {
        FPath.append(Frame.Rec.Name).push_back(PathDelim);
        if (FSink.WantsPathsBelow(FPath)) {
            if (FObserver) FObserver->FolderEntered(FPath, FListed);
            TSearchRec Child;
            const int Error = FLayer.FindFirstIn(Frame.Rec, Frame.Rec.Name, faAnyFile, Child);
            if (Error == 0 && (!(Frame.Rec.Attr & faSymLink) || !LeadsBackUp(Child))) {
                FStack.push_back({std::move(Child), FPath.size()});  // Frame is gone from here
                return true;
            }
            if (Error) End = Ended(Error, false);
        }
        FPath.resize(Frame.PathLength);
        return false;
    }

    TFolderEnd Ended(int Error, bool HoldsWantedFile) const {
        return ::Ended(FLayer, Error, HoldsWantedFile);
    }

    // True when the folder that a link opened is on the current descent (going in would
    // list the same folders again without end), or when that cannot be ruled out. Every
    // identity is of a folder being enumerated: on POSIX it comes from the open
    // enumeration itself, so a rename meanwhile cannot make a cycle look safe; on Windows,
    // whose find functions give no handle of the folder, the enumeration's own system path
    // is looked up once, when first asked.
    bool LeadsBackUp(const TSearchRec& Opened) {
        TFileId Target;
        if (!FLayer.FolderIdOf(Opened, Target)) return true;
        for (const TFrame& Frame : FStack) {
            TFileId Id;
            if (!FLayer.FolderIdOf(Frame.Rec, Id) || Id == Target) return true;
        }
        return false;
    }

    // Moves the top frame to its next entry; a frame that is done goes, and its folder,
    // the entry its parent stands on, is considered. True when the top folder is done,
    // its end then in TopEnd.
    bool Advance(TFolderEnd& TopEnd) {
        while (const int Error = FLayer.FindNext(FStack.back().Rec)) {
            TFolderEnd End = Ended(Error, FStack.back().HoldsWantedFile);
            FStack.pop_back();
            if (FStack.empty()) {
                TopEnd = std::move(End);
                return true;
            }
            // The path is still the finished folder's, its delimiter included.
            Consider(FStack.back(), End, true);
            FPath.resize(FStack.back().PathLength);
        }
        return false;
    }

    // Hears the entry Frame stands on, when it is listed or was gone into. Entered tells
    // that the walk's path is the entry's own folder path.
    void Consider(const TFrame& Frame, const TFolderEnd& End, bool Entered = false) {
        const TSearchRec& Rec = Frame.Rec;
        const bool Folder = Rec.Attr & faDirectory;
        const bool Listed = PassesFilters(FOptions, Rec.Name, Rec.Attr);
        if (!Listed && End.Reading == TFolderReading::NotEntered) return;
        std::string_view Path = FPath;
        if (!Entered) {
            FEntry.assign(FPath, 0, Frame.PathLength).append(Rec.Name);
            if (Folder) FEntry.push_back(PathDelim);
            Path = FEntry;
        }
        FSink.Hear({Path, Folder, false, Listed, End.Reading, End.Reason, End.HoldsWantedFile});
        if (Listed) ++FListed;
    }

    TFileSearch& FLayer;
    const TWalkOptions& FOptions;
    TScanSink& FSink;
    TScanObserver* const FObserver;
    const bool FLooksAtFiles;
    std::size_t FListed;  // entries listed so far, as the observer is told
    std::string FPath;    // the top folder's path with its delimiter, then a child's name
    std::string FEntry;   // the path of an entry not gone into, its buffer kept

    std::vector<TFrame> FStack;
};

// Appends every listed path to a list, each allocated to its exact size: the list holds
// one per folder.
class TListSink final : public TScanSink {
  public:
    explicit TListSink(TStringList& List) : FList(List) {}
    void Hear(const TScanRecord& Record) override {
        if (Record.Listed) FList.emplace_back(Record.ListedPath());
    }

  private:
    TStringList& FList;
};

// The walk, its observer told of Listed entries before the first (a list's own, when the
// walk appends to one).
void Walk(const std::string& Path, const TWalkOptions& Options, TScanSink& Sink,
          TScanObserver* Observer, std::size_t Listed) {
    const std::string Folder = FolderPathWithDelimiter(Path);
    TFileSearch& Layer = CurrentFileSearch();
    if (!Layer.DirectoryExists(Folder)) return;
    // One folder alone has nothing to read ahead.
    if (const unsigned Threads = ScanThreads();
        Threads > 1 && Options.Depth == TWalkDepth::Recursive)
        WalkReadingAhead(Layer, Folder, Options, Sink, Observer, Listed,
                         Threads - 1);  // the walk's own thread is one of them
    else
        TScan(Layer, Options, Sink, Observer, Listed).Run(Folder);
}

}  // namespace

void WalkDirectory(const std::string& Path, const TWalkOptions& Options, TScanSink& Sink,
                   TScanObserver* Observer) {
    Walk(Path, Options, Sink, Observer, 0);
}

void ScanDirectory(const std::string& Path, bool Recursive, TStringList* List,
                   const std::string& Extension, const std::string& FileName, bool DirectoriesOnly,
                   TScanObserver* Observer) {
    if (!List) return;
    TListSink Sink(*List);
    const TWalkOptions Options{
        Recursive ? TWalkDepth::Recursive : TWalkDepth::TopLevelOnly,
        DirectoriesOnly ? TWalkEntries::DirectoriesOnly : TWalkEntries::Every, Extension, FileName};
    Walk(Path, Options, Sink, Observer, List->size());
}
