#include "TamoScanDirectory.h"

#include <string>
#include <vector>

#include "EntryFilters.h"
#include "FileSearch.h"
#include "ReadAheadWalk.h"
#include "ScanThreads.h"

namespace {

// One folder on the current descent: its open enumeration, standing on the entry under
// consideration, and the length of the walk's path up to the folder's delimiter.
struct TFrame {
    TSearchRec Rec;
    std::size_t PathLength;
    bool HoldsWantedFile = false;  // one of the folder's files is one the sink wants
};

// The walk is a loop over an explicit stack rather than recursion, so that a deep tree
// cannot overflow the call stack. A folder entry is added when it has been considered:
// at once when it is not entered, or when the frame of its own folder is done; so every
// subtree precedes its folder (post-order).
class TScan {
  public:
    TScan(TFileSearch& Layer, bool Recursive, TPathSink& Sink, std::size_t Listed,
          const TEntryFilters& Filters, TScanObserver* Observer)
        : FLayer(Layer),
          FRecursive(Recursive),
          FSink(Sink),
          FListed(Listed),
          FFilters(Filters),
          FObserver(Observer),
          FLooksAtFiles(Sink.LooksAtFiles()) {}

    // Root is the normalised folder path: it ends with the delimiter.
    void Run(const std::string& Root) {
        FPath = Root;
        if (!FSink.WantsPathsBelow(FPath)) return;
        if (FObserver) FObserver->FolderEntered(FPath, FListed);
        TSearchRec Rec;
        if (const int Error = FLayer.FindFirst(FPath + "*.*", faAnyFile, Rec)) {
            NotRead(FPath, Error);
            return;
        }
        FStack.push_back({std::move(Rec), FPath.size()});
        while (!FStack.empty()) {
            if (FObserver && FObserver->StopRequested()) return;
            TFrame& Frame = FStack.back();
            if (!IsSelfOrParent(Frame.Rec.Name)) {
                if (FLooksAtFiles) LookAtFile(Frame);
                if (ShouldDescend(Frame.Rec) && Descend(Frame)) continue;
                Consider(Frame);
            }
            Advance();
        }
    }

  private:
    // Once one file of a folder is wanted, the others need not be looked at. The name is
    // asked about first: it costs no call to the system, while telling a link to a file
    // from another link may.
    void LookAtFile(TFrame& Frame) {
        if (Frame.HoldsWantedFile || (Frame.Rec.Attr & faDirectory)) return;
        Frame.HoldsWantedFile = FSink.FileWanted(Frame.Rec.Name) && FLayer.IsFile(Frame.Rec);
    }

    bool ShouldDescend(const TSearchRec& Rec) const {
        return FRecursive && (Rec.Attr & faDirectory);
    }

    // Opens the folder of Frame's entry from Frame's enumeration and makes it the top of
    // the descent; false when it cannot be opened or must not be entered. A folder below
    // which the sink wants nothing is not even opened.
    bool Descend(TFrame& Frame) {
        FPath.append(Frame.Rec.Name).push_back(PathDelim);
        if (FSink.WantsPathsBelow(FPath)) {
            if (FObserver) FObserver->FolderEntered(FPath, FListed);
            TSearchRec Child;
            const int Error = FLayer.FindFirstIn(Frame.Rec, Frame.Rec.Name, faAnyFile, Child);
            if (Error == 0 && (!(Frame.Rec.Attr & faSymLink) || !LeadsBackUp(Child))) {
                FStack.push_back({std::move(Child), FPath.size()});  // Frame is gone from here
                return true;
            }
            if (Error) NotRead(FPath, Error);
        }
        FPath.resize(Frame.PathLength);
        return false;
    }

    // Tells the observer that Folder could not be read, unless Error only marks the end
    // of its entries.
    void NotRead(const std::string& Folder, int Error) {
        if (FObserver && !FLayer.NoMoreEntries(Error))
            FObserver->FolderNotRead(Folder, FLayer.ErrorText(Error));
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
    // the entry its parent stands on, is considered.
    void Advance() {
        while (const int Error = FLayer.FindNext(FStack.back().Rec)) {
            NotRead(FPath, Error);  // the path is the top folder's here
            if (FLooksAtFiles) FSink.FolderRead(FPath, FStack.back().HoldsWantedFile);
            FStack.pop_back();
            if (FStack.empty()) return;
            FPath.resize(FStack.back().PathLength);
            Consider(FStack.back());
        }
    }

    // Hands the entry Frame stands on to the sink when it passes the filters.
    void Consider(const TFrame& Frame) {
        const TSearchRec& Rec = Frame.Rec;
        if (!FFilters.Pass(Rec.Name, Rec.Attr)) return;
        FEntry.assign(FPath, 0, Frame.PathLength).append(Rec.Name);
        FSink.Add(FEntry);
        ++FListed;
    }

    TFileSearch& FLayer;
    const bool FRecursive;
    TPathSink& FSink;
    std::size_t FListed;  // paths handed to the sink, as the observer is told
    const TEntryFilters& FFilters;
    TScanObserver* const FObserver;
    const bool FLooksAtFiles;
    std::string FPath;   // the top folder's path with its delimiter, then a child's name
    std::string FEntry;  // the path handed to the sink, its buffer kept from one to the next
    std::vector<TFrame> FStack;
};

// Appends every path to a list, each allocated to its exact size: the list holds one per
// folder.
class TListSink final : public TPathSink {
  public:
    explicit TListSink(TStringList& List) : FList(List) {}
    void Add(const std::string& Path) override { FList.push_back(Path); }

  private:
    TStringList& FList;
};

void Scan(const std::string& Path, bool Recursive, TPathSink& Sink, std::size_t Listed,
          const std::string& Extension, const std::string& FileName, bool DirectoriesOnly,
          TScanObserver* Observer) {
    const std::string Folder = FolderPathWithDelimiter(Path);
    TFileSearch& Layer = CurrentFileSearch();
    if (!Layer.DirectoryExists(Folder)) return;
    const TEntryFilters Filters{Extension, FileName, DirectoriesOnly};
    // One folder alone has nothing to read ahead.
    if (const unsigned Threads = ScanThreads(); Threads > 1 && Recursive)
        WalkReadingAhead(Layer, Folder, Recursive, Sink, Listed, Filters, Observer, Threads);
    else
        TScan(Layer, Recursive, Sink, Listed, Filters, Observer).Run(Folder);
}

}  // namespace

void ScanDirectory(const std::string& Path, bool Recursive, TStringList* List,
                   const std::string& Extension, const std::string& FileName, bool DirectoriesOnly,
                   TScanObserver* Observer) {
    if (!List) return;
    TListSink Sink(*List);
    Scan(Path, Recursive, Sink, List->size(), Extension, FileName, DirectoriesOnly, Observer);
}

void ScanDirectory(const std::string& Path, bool Recursive, TPathSink& Sink,
                   const std::string& Extension, const std::string& FileName, bool DirectoriesOnly,
                   TScanObserver* Observer) {
    Scan(Path, Recursive, Sink, 0, Extension, FileName, DirectoriesOnly, Observer);
}
