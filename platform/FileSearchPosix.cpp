// The file-search layer on POSIX systems. Only a folder given by path is opened by its
// path; every folder found inside an enumeration is opened relative to that
// enumeration's descriptor (openat), so no path is walked again and no path is too
// long. Open enumerations stay below the process's open-file limit (DescriptorBudget.h):
// near it, the oldest one reads its remaining entries whole and gives its descriptor
// back, and is opened again through its parents only when a folder inside it is still
// to be opened. The budget is the process's, shared by every thread that reads folders.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DescriptorBudget.h"
#include "DirReader.h"
#include "FileSearch.h"

namespace {

constexpr int KOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// What ends a folder's entries: no errno value, so that a folder that has gone (ENOENT)
// is not taken for one that has been read to its end.
constexpr int KNoMoreEntries = -1;

TFileId IdOf(const struct stat& St) {
    return {static_cast<std::uint64_t>(St.st_dev), static_cast<std::uint64_t>(St.st_ino)};
}

using TGuard = std::lock_guard<TRecursiveSpinLock>;

// The folders of the process that hold a descriptor.
TDescriptorBudget& Budget() {
    static TDescriptorBudget ProcessBudget(TDescriptorBudget::AllowedUnderLimit());
    return ProcessBudget;
}

struct TEntry {
    std::string Name;
    unsigned Attr;
    bool IsFile;
};

int ReadFromFolder(struct TFolder& F, TEntry& Entry);

// One folder being enumerated: the handle of its search record. How folders hang together
// (Parent, the children) changes under the budget's lock: a folder may be opened from
// another that a different thread opened, and go on yet another thread.
struct TFolder final : TFindHandle, TBudgetedFolder {
    TFolder(const TFileSearch& Layer, TFolder* Parent, std::string Name, unsigned Mask,
            std::string NameMask)
        : TFindHandle(Layer),
          Parent(Parent),
          ByPath(!Parent),
          Name(std::move(Name)),
          Mask(Mask),
          NameMask(std::move(NameMask)) {
        if (!Parent) return;
        NextSibling = Parent->FirstChild;
        if (NextSibling) NextSibling->PrevSibling = this;
        Parent->FirstChild = this;
    }
    ~TFolder() override;

    int Fd() const { return Reader ? Reader->Fd() : HeldFd; }

    int Descriptor() const override { return Fd(); }
    TBudgetedFolder* OpenedFrom() const override { return Parent; }
    void GiveBack() override;
    int Reopen(int Base) override;

    // The folder it was opened from; null when opened by path, or once that folder's
    // enumeration has been closed (it can then no longer be reached through it).
    TFolder* Parent;
    TFolder* FirstChild = nullptr;
    TFolder* NextSibling = nullptr;
    TFolder* PrevSibling = nullptr;
    const bool ByPath;
    std::string Name;  // its name in Parent, or its path
    unsigned Mask;
    std::string NameMask;                // empty when every name matches
    std::unique_ptr<TDirReader> Reader;  // while entries come straight from the folder
    // After giving its descriptor back: the entries read ahead, what ended them, and a
    // descriptor opened again when a folder inside had to be reached.
    std::vector<TEntry> Rest;
    std::size_t RestNext = 0;
    int RestEnd = KNoMoreEntries;
    int HeldFd = -1;
    std::optional<TFileId> Id;   // taken from the descriptor when first needed
    bool CurrentIsFile = false;  // the entry the record stands on is a file
};

TFolder::~TFolder() {
    const TGuard Held(Budget().Lock());
    Budget().Leave(*this);
    for (TFolder* Child = FirstChild; Child; Child = Child->NextSibling) Child->Parent = nullptr;
    if (Parent) {
        (PrevSibling ? PrevSibling->NextSibling : Parent->FirstChild) = NextSibling;
        if (NextSibling) NextSibling->PrevSibling = PrevSibling;
    }
    if (HeldFd >= 0) ::close(HeldFd);
}

// What is left to read is read now, and the folder's identity is kept so that opening it
// again can be checked.
void TFolder::GiveBack() {
    if (Reader) {
        TEntry Entry;
        int End;
        while ((End = ReadFromFolder(*this, Entry)) == 0) Rest.push_back(Entry);
        RestEnd = End;
        struct stat St;
        if (!Id && ::fstat(Reader->Fd(), &St) == 0) Id = IdOf(St);
        Reader.reset();
    } else if (HeldFd >= 0) {
        ::close(HeldFd);
        HeldFd = -1;
    }
}

int TFolder::Reopen(int Base) {
    if (!Id || (!ByPath && Base < 0)) {
        errno = ESTALE;
        return -1;
    }
    const int Opened =
        ByPath ? ::open(Name.c_str(), KOpenFlags) : ::openat(Base, Name.c_str(), KOpenFlags);
    if (Opened < 0) return -1;
    struct stat St;
    if (::fstat(Opened, &St) != 0 || !(IdOf(St) == *Id)) {
        ::close(Opened);
        errno = ESTALE;  // renamed or replaced meanwhile: not the folder that was listed
        return -1;
    }
    HeldFd = Opened;
    return Opened;
}

// The attribute bits of an entry, and whether it is a file; links and unknown types are
// resolved with one stat relative to the open folder, so that a link to a folder counts
// as a folder, a link to a file as a file, and a dangling link as neither.
unsigned AttributesOf(int DirFd, const TRawEntry& Entry, bool& IsFile) {
    unsigned Attr = 0;
    IsFile = false;
    if (Entry.Name[0] == '.') Attr |= faHidden;
    switch (Entry.Type) {
        case DT_DIR:
            return Attr | faDirectory;
        case DT_REG:
            IsFile = true;
            return Attr | faArchive;
        case DT_LNK:
        case DT_UNKNOWN: {
            // An entry of unknown type that is no link is known from its first look-up: on
            // a file system that leaves types unknown (many network ones) each look-up may
            // wait.
            struct stat St;
            bool Known = false;
            if (Entry.Type == DT_LNK) {
                Attr |= faSymLink;
            } else if (::fstatat(DirFd, Entry.Name, &St, AT_SYMLINK_NOFOLLOW) == 0) {
                if (S_ISLNK(St.st_mode))
                    Attr |= faSymLink;
                else
                    Known = true;
            }
            if (Known || ::fstatat(DirFd, Entry.Name, &St, 0) == 0) {
                if (S_ISDIR(St.st_mode)) return Attr | faDirectory;
                IsFile = S_ISREG(St.st_mode);
            }
            return Attr | faArchive;
        }
        default:
            return Attr | faSysFile;  // devices, pipes, sockets
    }
}

// The next entry read from the folder itself that passes the masks; 0, KNoMoreEntries
// at the end, or an errno value.
int ReadFromFolder(TFolder& F, TEntry& Entry) {
    for (;;) {
        TRawEntry Raw;
        if (const int Error = F.Reader->Next(Raw)) return Error < 0 ? KNoMoreEntries : Error;
        if (!F.NameMask.empty() && ::fnmatch(F.NameMask.c_str(), Raw.Name, 0) != 0) continue;
        bool IsFile;
        const unsigned EntryAttr = AttributesOf(F.Reader->Fd(), Raw, IsFile);
        if (HeldBackByMask(EntryAttr, F.Mask)) continue;
        Entry.Name.assign(Raw.Name);
        Entry.Attr = EntryAttr;
        Entry.IsFile = IsFile;
        return 0;
    }
}

int NextEntry(TFolder& F, TSearchRec& Rec) {
    TEntry Read;
    TEntry* Entry = &Read;
    if (F.Reader) {
        // Read straight into the record, its name's buffer kept from one entry to the next.
        Read.Name = std::move(Rec.Name);
        if (const int Error = ReadFromFolder(F, Read)) {
            Rec.Name = std::move(Read.Name);
            Budget().ReadToEnd(F);
            return Error;
        }
    } else {
        if (F.RestNext >= F.Rest.size()) return F.RestEnd;
        Entry = &F.Rest[F.RestNext++];
    }
    Rec.Name = std::move(Entry->Name);
    Rec.Attr = Entry->Attr;
    F.CurrentIsFile = Entry->IsFile;
    return 0;
}

class TPosixFileSearch final : public TFileSearch {
  public:
    explicit TPosixFileSearch(TDirReaderFactory MakeReader) : FMakeReader(MakeReader) {}

    bool DirectoryExists(const std::string& Path) override {
        struct stat St;
        return !Path.empty() && !HoldsNul(Path) && ::stat(Path.c_str(), &St) == 0 &&
               S_ISDIR(St.st_mode);
    }

    int FindFirst(const std::string& Pattern, unsigned Attr, TSearchRec& Rec) override {
        Rec.FindHandle.reset();
        if (HoldsNul(Pattern)) return EINVAL;
        const auto Slash = Pattern.rfind('/');
        const std::string Folder = Slash == std::string::npos ? "." : Pattern.substr(0, Slash + 1);
        std::string NameMask = Pattern.substr(Slash == std::string::npos ? 0 : Slash + 1);
        if (NameMask == "*" || NameMask == "*.*") NameMask.clear();
        Budget().SetAllowed(TDescriptorBudget::AllowedUnderLimit());  // the limit may change
        const int Fd = Budget().OpenWithRoom(
            [&Folder] { return ::open(Folder.c_str(), KOpenFlags); }, nullptr);
        if (Fd < 0) return errno;
        return Start(MadeAndAdded(nullptr, Folder, Attr, std::move(NameMask)), Fd, Rec);
    }

    int FindFirstIn(const TSearchRec& Parent, const std::string& Name, unsigned Attr,
                    TSearchRec& Rec) override {
        // Parent may be Rec itself: it is replaced only at the end.
        TFolder* Above = FolderOf(Parent);
        const int Error = Above ? OpenIn(*Above, Name, Attr, Rec) : EBADF;
        if (Error) Rec.FindHandle.reset();
        return Error;
    }

    int FindNext(TSearchRec& Rec) override {
        TFolder* Folder = FolderOf(Rec);
        return Folder ? NextEntry(*Folder, Rec) : EBADF;
    }

    bool NoMoreEntries(int Code) const override { return Code == KNoMoreEntries; }

    // Told when the entry was read: no call here.
    bool IsFile(const TSearchRec& Rec) override {
        const TFolder* Folder = FolderOf(Rec);
        return Folder && Folder->CurrentIsFile;
    }

    bool FolderIdOf(const TSearchRec& Rec, TFileId& Id) override {
        TFolder* Folder = FolderOf(Rec);
        if (!Folder) return false;
        const TGuard Held(Budget().Lock());  // another thread may make it give its descriptor back
        if (!Folder->Id) {
            struct stat St;
            if (Folder->Fd() < 0 || ::fstat(Folder->Fd(), &St) != 0 || !S_ISDIR(St.st_mode))
                return false;
            Folder->Id = IdOf(St);
        }
        Id = *Folder->Id;
        return true;
    }

  private:
    // The folder Rec enumerates; null when this layer did not start Rec.
    TFolder* FolderOf(const TSearchRec& Rec) const { return HandleFrom<TFolder>(*this, Rec); }

    int OpenIn(TFolder& Above, const std::string& Name, unsigned Attr, TSearchRec& Rec) {
        if (Name.empty() || HoldsNul(Name) || Name.find('/') != std::string::npos) return EINVAL;
        std::unique_ptr<TFolder> Folder;
        const int Fd = Budget().OpenFrom(
            Above, [&Name](int Base) { return ::openat(Base, Name.c_str(), KOpenFlags); },
            [&](int) { Folder = MadeAndAdded(&Above, Name, Attr, std::string()); });
        if (Fd < 0) return errno;
        return Start(std::move(Folder), Fd, Rec);
    }

    // A folder just opened, hung into the tree of folders and into the budget at once.
    std::unique_ptr<TFolder> MadeAndAdded(TFolder* Parent, const std::string& Name, unsigned Mask,
                                          std::string NameMask) {
        const TGuard Held(Budget().Lock());
        auto Folder = std::make_unique<TFolder>(*this, Parent, Name, Mask, std::move(NameMask));
        Budget().Add(*Folder);
        return Folder;
    }

    // Reads the first entry of the folder just opened as Fd, made and added to the budget;
    // until its reader is made it holds no descriptor the budget could take back.
    int Start(std::unique_ptr<TFolder> Folder, int Fd, TSearchRec& Rec) {
        Folder->Reader = FMakeReader(Fd);
        if (!Folder->Reader) return errno;
        if (const int Error = NextEntry(*Folder, Rec)) return Error;
        Rec.FindHandle = std::move(Folder);
        return 0;
    }

    TDirReaderFactory FMakeReader;
};

}  // namespace

TFileSearch& PortableFileSearch() {
    static TPosixFileSearch Layer(MakeReaddirReader);
    return Layer;
}

TFileSearch& NativeFileSearch() {
#ifdef __linux__
    static TPosixFileSearch Layer(MakeGetdentsReader);
    return Layer;
#else
    return PortableFileSearch();
#endif
}
