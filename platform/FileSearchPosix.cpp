// The file-search layer on POSIX systems, read straight from getdents64 so that a
// folder costs open, the reads and close: no opendir bookkeeping, no stat per entry.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

#include "FileSearch.h"

namespace {

// glibc's dirent64 has the layout of the records getdents64 fills in.
using LinuxDirent64 = struct dirent64;

constexpr std::size_t KBufferSize = 32 * 1024;

struct TEnumeration {
    int Fd = -1;
    unsigned Mask = 0;
    std::string NameMask;  // empty when every name matches
    std::unique_ptr<char[]> Buffer{new char[KBufferSize]};
    long Filled = 0;
    long Offset = 0;

    ~TEnumeration() {
        if (Fd >= 0) ::close(Fd);
    }
};

bool MatchesEveryName(const std::string& NameMask) {
    return NameMask == "*" || NameMask == "*.*";
}

// The attribute bits of an entry; links and unknown types are resolved with one stat
// relative to the open folder, so that a link to a folder counts as a folder and a
// dangling link does not.
unsigned AttributesOf(int DirFd, const LinuxDirent64& Entry) {
    unsigned Attr = 0;
    if (Entry.d_name[0] == '.') Attr |= faHidden;
    switch (Entry.d_type) {
        case DT_DIR:
            return Attr | faDirectory;
        case DT_REG:
            return Attr | faArchive;
        case DT_LNK:
        case DT_UNKNOWN: {
            if (Entry.d_type == DT_LNK) Attr |= faSymLink;
            struct stat St;
            if (::fstatat(DirFd, Entry.d_name, &St, 0) == 0 && S_ISDIR(St.st_mode))
                return Attr | faDirectory;
            return Attr | faArchive;
        }
        default:
            return Attr | faSysFile;  // devices, pipes, sockets
    }
}

// Moves to the next entry that passes the masks; 0 or an errno value.
int NextEntry(TEnumeration& E, TSearchRec& Rec) {
    for (;;) {
        if (E.Offset >= E.Filled) {
            const long Got = ::syscall(SYS_getdents64, E.Fd, E.Buffer.get(), KBufferSize);
            if (Got < 0) return errno;
            if (Got == 0) return ENOENT;  // no more entries
            E.Filled = Got;
            E.Offset = 0;
        }
        const auto& Entry = *reinterpret_cast<const LinuxDirent64*>(E.Buffer.get() + E.Offset);
        E.Offset += Entry.d_reclen;
        if (!E.NameMask.empty() && ::fnmatch(E.NameMask.c_str(), Entry.d_name, 0) != 0) continue;
        const unsigned Attr = AttributesOf(E.Fd, Entry);
        if (HeldBackByMask(Attr, E.Mask)) continue;
        Rec.Name.assign(Entry.d_name);
        Rec.Attr = Attr;
        return 0;
    }
}

class TPosixFileSearch final : public TFileSearch {
  public:
    bool DirectoryExists(const std::string& Path) override {
        struct stat St;
        return !Path.empty() && ::stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
    }

    int FindFirst(const std::string& Pattern, unsigned Attr, TSearchRec& Rec) override {
        Rec.FindHandle = nullptr;
        const auto Slash = Pattern.rfind('/');
        const std::string Folder = Slash == std::string::npos ? "." : Pattern.substr(0, Slash + 1);
        const std::string NameMask = Pattern.substr(Slash == std::string::npos ? 0 : Slash + 1);
        auto E = std::make_unique<TEnumeration>();
        E->Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (E->Fd < 0) return errno;
        E->Mask = Attr;
        if (!MatchesEveryName(NameMask)) E->NameMask = NameMask;
        if (const int Error = NextEntry(*E, Rec)) return Error;
        Rec.FindHandle = E.release();
        return 0;
    }

    int FindNext(TSearchRec& Rec) override {
        auto* E = static_cast<TEnumeration*>(Rec.FindHandle);
        return E ? NextEntry(*E, Rec) : EBADF;
    }

    void FindClose(TSearchRec& Rec) override {
        delete static_cast<TEnumeration*>(Rec.FindHandle);
        Rec.FindHandle = nullptr;
    }

    bool FolderId(const std::string& Path, TFileId& Id) override {
        struct stat St;
        if (::stat(Path.c_str(), &St) != 0 || !S_ISDIR(St.st_mode)) return false;
        Id = {static_cast<std::uint64_t>(St.st_dev), static_cast<std::uint64_t>(St.st_ino)};
        return true;
    }
};

}  // namespace

TFileSearch& NativeFileSearch() {
    static TPosixFileSearch Layer;
    return Layer;
}
