// The file-search layer on POSIX systems. Only a folder given by path is opened by its
// path; every folder found inside an enumeration is opened relative to that
// enumeration's descriptor (openat), so no path is walked again and no path is too
// long. Open enumerations stay below the process's open-file limit: near it, the
// oldest one reads its remaining entries whole and gives its descriptor back, and is
// opened again through its parents only when a folder inside it is still to be opened.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DirReader.h"
#include "FileSearch.h"

namespace {

constexpr int KOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// Descriptors left to the rest of the process below its limit.
constexpr std::size_t KReservedDescriptors = 64;

TFileId IdOf(const struct stat& St) {
    return {static_cast<std::uint64_t>(St.st_dev), static_cast<std::uint64_t>(St.st_ino)};
}

class TDescriptorBudget;

struct TEntry {
    std::string Name;
    unsigned Attr;
};

// One folder being enumerated: the handle of its search record.
struct TFolder final : TFindHandle {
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
    // After a release: the entries read ahead, what ended them, and a descriptor opened
    // again when a folder inside had to be reached.
    std::vector<TEntry> Rest;
    std::size_t RestNext = 0;
    int RestEnd = ENOENT;
    int HeldFd = -1;
    std::optional<TFileId> Id;  // taken from the descriptor when first needed

    // Place among the descriptor holders of the thread's budget.
    TDescriptorBudget* Budget = nullptr;
    TFolder* Older = nullptr;
    TFolder* Newer = nullptr;
};

// The folders of one thread that hold a descriptor, oldest first.
class TDescriptorBudget {
  public:
    TDescriptorBudget() { Refresh(); }

    // Reads the process's limit again (it may have been changed since).
    void Refresh() {
        struct rlimit Limit;
        std::size_t Soft = 1 << 20;
        if (::getrlimit(RLIMIT_NOFILE, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY)
            Soft = static_cast<std::size_t>(Limit.rlim_cur);
        FAllowed = std::max<std::size_t>(Soft - std::min(KReservedDescriptors, Soft / 4), 2);
    }

    void Add(TFolder& F) {
        F.Budget = this;
        F.Older = FNewest;
        F.Newer = nullptr;
        (FNewest ? FNewest->Newer : FOldest) = &F;
        FNewest = &F;
        ++FCount;
    }
    void Remove(TFolder& F) {
        (F.Older ? F.Older->Newer : FOldest) = F.Newer;
        (F.Newer ? F.Newer->Older : FNewest) = F.Older;
        F.Budget = nullptr;
        --FCount;
    }

    // Makes room for one more descriptor; Keep keeps its own.
    void MakeRoom(const TFolder* Keep) {
        while (FCount >= FAllowed && ReleaseOldest(Keep)) {
        }
    }
    // False when no folder but Keep holds a descriptor.
    bool ReleaseOldest(const TFolder* Keep);

  private:
    TFolder* FOldest = nullptr;
    TFolder* FNewest = nullptr;
    std::size_t FCount = 0;
    std::size_t FAllowed = 0;
};

TDescriptorBudget& Budget() {
    thread_local TDescriptorBudget ThreadBudget;
    return ThreadBudget;
}

TFolder::~TFolder() {
    for (TFolder* Child = FirstChild; Child; Child = Child->NextSibling) Child->Parent = nullptr;
    if (Parent) {
        (PrevSibling ? PrevSibling->NextSibling : Parent->FirstChild) = NextSibling;
        if (NextSibling) NextSibling->PrevSibling = PrevSibling;
    }
    if (Budget) Budget->Remove(*this);
    if (HeldFd >= 0) ::close(HeldFd);
}

// The attribute bits of an entry; links and unknown types are resolved with one stat
// relative to the open folder, so that a link to a folder counts as a folder and a
// dangling link does not.
unsigned AttributesOf(int DirFd, const TRawEntry& Entry) {
    unsigned Attr = 0;
    if (Entry.Name[0] == '.') Attr |= faHidden;
    switch (Entry.Type) {
        case DT_DIR:
            return Attr | faDirectory;
        case DT_REG:
            return Attr | faArchive;
        case DT_LNK:
        case DT_UNKNOWN: {
            struct stat St;
            if (Entry.Type == DT_LNK) {
                Attr |= faSymLink;
            } else if (::fstatat(DirFd, Entry.Name, &St, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISLNK(St.st_mode)) {
                Attr |= faSymLink;
            }
            if (::fstatat(DirFd, Entry.Name, &St, 0) == 0 && S_ISDIR(St.st_mode))
                return Attr | faDirectory;
            return Attr | faArchive;
        }
        default:
            return Attr | faSysFile;  // devices, pipes, sockets
    }
}

// The next entry read from the folder itself that passes the masks; 0, ENOENT at the
// end, or an errno value.
int ReadFromFolder(TFolder& F, std::string& Name, unsigned& Attr) {
    for (;;) {
        TRawEntry Raw;
        if (const int Error = F.Reader->Next(Raw)) return Error < 0 ? ENOENT : Error;
        if (!F.NameMask.empty() && ::fnmatch(F.NameMask.c_str(), Raw.Name, 0) != 0) continue;
        const unsigned EntryAttr = AttributesOf(F.Reader->Fd(), Raw);
        if (HeldBackByMask(EntryAttr, F.Mask)) continue;
        Name.assign(Raw.Name);
        Attr = EntryAttr;
        return 0;
    }
}

int NextEntry(TFolder& F, TSearchRec& Rec) {
    if (F.Reader) return ReadFromFolder(F, Rec.Name, Rec.Attr);
    if (F.RestNext >= F.Rest.size()) return F.RestEnd;
    TEntry& Entry = F.Rest[F.RestNext++];
    Rec.Name = std::move(Entry.Name);
    Rec.Attr = Entry.Attr;
    return 0;
}

// Gives F's descriptor back: what is left to read is read now, and its identity is
// kept so that opening it again can be checked.
void Release(TFolder& F) {
    if (F.Reader) {
        std::string Name;
        unsigned Attr = 0;
        int End;
        while ((End = ReadFromFolder(F, Name, Attr)) == 0) F.Rest.push_back({Name, Attr});
        F.RestEnd = End;
        struct stat St;
        if (!F.Id && ::fstat(F.Reader->Fd(), &St) == 0) F.Id = IdOf(St);
        F.Reader.reset();
    } else if (F.HeldFd >= 0) {
        ::close(F.HeldFd);
        F.HeldFd = -1;
    }
    if (F.Budget) F.Budget->Remove(F);
}

bool TDescriptorBudget::ReleaseOldest(const TFolder* Keep) {
    for (TFolder* F = FOldest; F; F = F->Newer) {
        if (F == Keep) continue;
        Release(*F);
        return true;
    }
    return false;
}

// Open() with room made for its descriptor first, and made again when the process has
// none left; Keep's descriptor (the one opened from) stays. A descriptor, or -1 and
// errno.
template <class TOpen>
int OpenWithRoom(TOpen Open, const TFolder* Keep) {
    Budget().MakeRoom(Keep);
    for (;;) {
        const int Fd = Open();
        if (Fd >= 0 || (errno != EMFILE && errno != ENFILE)) return Fd;
        if (!Budget().ReleaseOldest(Keep)) {
            errno = EMFILE;
            return -1;
        }
    }
}

// A descriptor of F's folder: its own, or, after a release, the folder opened again
// from its parent (or by its path) and checked to be the same folder. -1 and errno when
// that fails.
int DescriptorOf(TFolder& F) {
    if (F.Fd() >= 0) return F.Fd();
    if (!F.Id) {
        errno = ESTALE;
        return -1;
    }
    int Fd;
    if (F.ByPath) {
        Fd = OpenWithRoom([&F] { return ::open(F.Name.c_str(), KOpenFlags); }, nullptr);
    } else if (!F.Parent) {
        errno = ESTALE;
        return -1;
    } else {
        const int Base = DescriptorOf(*F.Parent);
        if (Base < 0) return -1;
        Fd = OpenWithRoom([&F, Base] { return ::openat(Base, F.Name.c_str(), KOpenFlags); },
                          F.Parent);
    }
    if (Fd < 0) return -1;
    struct stat St;
    if (::fstat(Fd, &St) != 0 || !(IdOf(St) == *F.Id)) {
        ::close(Fd);
        errno = ESTALE;  // renamed or replaced meanwhile: not the folder that was listed
        return -1;
    }
    F.HeldFd = Fd;
    Budget().Add(F);
    return Fd;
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
        Budget().Refresh();
        const int Fd =
            OpenWithRoom([&Folder] { return ::open(Folder.c_str(), KOpenFlags); }, nullptr);
        if (Fd < 0) return errno;
        return Start(std::make_unique<TFolder>(*this, nullptr, Folder, Attr, std::move(NameMask)),
                     Fd, Rec);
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

    bool FolderId(const std::string& Path, TFileId& Id) override {
        struct stat St;
        if (HoldsNul(Path) || ::stat(Path.c_str(), &St) != 0 || !S_ISDIR(St.st_mode)) return false;
        Id = IdOf(St);
        return true;
    }

    bool FolderIdOf(const TSearchRec& Rec, TFileId& Id) override {
        TFolder* Folder = FolderOf(Rec);
        if (!Folder) return false;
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
        const int Base = DescriptorOf(Above);
        if (Base < 0) return errno;
        const int Fd = OpenWithRoom(
            [&Name, Base] { return ::openat(Base, Name.c_str(), KOpenFlags); }, &Above);
        if (Fd < 0) return errno;
        return Start(std::make_unique<TFolder>(*this, &Above, Name, Attr, std::string()), Fd, Rec);
    }

    // Reads the first entry of the folder just opened as Fd.
    int Start(std::unique_ptr<TFolder> Folder, int Fd, TSearchRec& Rec) {
        Folder->Reader = FMakeReader(Fd);
        if (!Folder->Reader) return errno;
        Budget().Add(*Folder);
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
