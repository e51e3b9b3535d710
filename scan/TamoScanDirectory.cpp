#include "TamoScanDirectory.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileSearch.h"

namespace {

#ifdef _WIN32
constexpr const char* KExtensionStops = ".\\:";
constexpr const char* KDelimiter = "\\";
#else
constexpr const char* KExtensionStops = "./";
constexpr const char* KDelimiter = "/";
#endif

// The part of Name from its last dot on, or empty when there is none.
std::string ExtensionOf(const std::string& Name) {
    const auto Pos = Name.find_last_of(KExtensionStops);
    if (Pos == std::string::npos || Name[Pos] != '.') return {};
    return Name.substr(Pos);
}

bool IsSelfOrParent(const std::string& Name) {
    return Name == "." || Name == "..";
}

// Folder followed by Name, allocated to its exact size: the list holds one such string
// per folder, and a plain concatenation would leave up to half of each unused.
std::string Join(const std::string& Folder, const std::string& Name, const char* Tail = "") {
    std::string Path;
    Path.reserve(Folder.size() + Name.size() + std::char_traits<char>::length(Tail));
    Path.append(Folder).append(Name).append(Tail);
    return Path;
}

// One folder on the current descent, with its open enumeration.
struct TFolderFrame {
    TFolderFrame(TFileSearch& Layer, std::string Path)
        : Folder(std::move(Path)), Guard(Layer, Rec) {}

    std::string Folder;  // ends with the delimiter
    TSearchRec Rec;      // the entry under consideration
    TFindGuard Guard;    // closes the enumeration, also when an exception passes
    bool SubtreeListed = false;
    std::optional<TFileId> Id;  // looked up only when a link needs it
};

// The walk is a loop over an explicit stack rather than recursion, so that a deep
// tree cannot overflow the call stack; the output is the same post-order.
class TScan {
  public:
    TScan(TFileSearch& Layer, bool Recursive, TStringList& List, const std::string& Extension,
          const std::string& FileName, bool DirectoriesOnly, TScanObserver* Observer)
        : FLayer(Layer),
          FRecursive(Recursive),
          FList(List),
          FExtension(Extension),
          FFileName(FileName),
          FDirectoriesOnly(DirectoriesOnly),
          FObserver(Observer) {}

    void Run(const std::string& Root) {
        if (!Open(Root)) return;
        while (!FStack.empty()) {
            if (FObserver && FObserver->StopRequested()) return;
            TFolderFrame& Frame = *FStack.back();
            const bool Skip = IsSelfOrParent(Frame.Rec.Name);
            if (!Skip && !Frame.SubtreeListed) {
                Frame.SubtreeListed = true;
                if (ShouldDescend(Frame) && Open(Join(Frame.Folder, Frame.Rec.Name, KDelimiter)))
                    continue;
            }
            if (!Skip) Consider(Frame);
            Frame.SubtreeListed = false;
            if (FLayer.FindNext(Frame.Rec) != 0) FStack.pop_back();
        }
    }

  private:
    // Starts listing Folder; false when it cannot be listed.
    bool Open(std::string Folder) {
        if (FObserver) FObserver->FolderEntered(Folder, FList.size());
        auto Frame = std::make_unique<TFolderFrame>(FLayer, std::move(Folder));
        if (FLayer.FindFirst(Join(Frame->Folder, "*.*"), faAnyFile, Frame->Rec) != 0) return false;
        FStack.push_back(std::move(Frame));
        return true;
    }

    bool ShouldDescend(TFolderFrame& Frame) {
        if (!FRecursive || !(Frame.Rec.Attr & faDirectory)) return false;
        return !(Frame.Rec.Attr & faSymLink) || !LeadsBackUp(Join(Frame.Folder, Frame.Rec.Name));
    }

    // True when the link at LinkPath points at a folder on the current descent: going
    // in would list the same folders again without end.
    bool LeadsBackUp(const std::string& LinkPath) {
        TFileId Target;
        if (!FLayer.FolderId(LinkPath, Target)) return false;
        for (auto& Frame : FStack) {
            if (!Frame->Id) {
                TFileId Id;
                if (!FLayer.FolderId(Frame->Folder, Id)) continue;
                Frame->Id = Id;
            }
            if (*Frame->Id == Target) return true;
        }
        return false;
    }

    void Consider(const TFolderFrame& Frame) {
        const TSearchRec& Rec = Frame.Rec;
        if (!FExtension.empty() && ExtensionOf(Rec.Name) != FExtension) return;
        if (!FFileName.empty() && Rec.Name != FFileName) return;
        if (FDirectoriesOnly && !(Rec.Attr & faDirectory)) return;
        FList.push_back(Join(Frame.Folder, Rec.Name));
    }

    TFileSearch& FLayer;
    const bool FRecursive;
    TStringList& FList;
    const std::string& FExtension;
    const std::string& FFileName;
    const bool FDirectoriesOnly;
    TScanObserver* const FObserver;
    std::vector<std::unique_ptr<TFolderFrame>> FStack;
};

}  // namespace

void ScanDirectory(const std::string& Path, bool Recursive, TStringList* List,
                   const std::string& Extension, const std::string& FileName, bool DirectoriesOnly,
                   TScanObserver* Observer) {
    std::string Folder = Path;
    if (Folder.empty() || Folder.back() != PathDelim) Folder += PathDelim;
    TFileSearch& Layer = CurrentFileSearch();
    if (!List || !Layer.DirectoryExists(Folder)) return;
    TScan(Layer, Recursive, *List, Extension, FileName, DirectoriesOnly, Observer).Run(Folder);
}
