#include "MinimalWalker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "UniqueFd.h"

namespace {

constexpr std::size_t kBufferSize = 32 * 1024;

// One record of getdents64 (glibc's dirent64 has the kernel's layout); fields are
// copied out rather than read through a cast pointer.
struct TRawEntry {
    const char* Name;
    unsigned char Type;
    unsigned short Length;
};

TRawEntry DecodeEntry(const char* Record) {
    TRawEntry Entry{};
    std::memcpy(&Entry.Length, Record + offsetof(struct dirent64, d_reclen), sizeof Entry.Length);
    Entry.Type = static_cast<unsigned char>(Record[offsetof(struct dirent64, d_type)]);
    Entry.Name = Record + offsetof(struct dirent64, d_name);
    return Entry;
}

bool IsDotOrDotDot(const char* Name) {
    return Name[0] == '.' && (Name[1] == '\0' || (Name[1] == '.' && Name[2] == '\0'));
}

enum class TKind { Folder, LinkToFolder, Other };

// d_type answers for free; only links and file systems that leave the type unknown
// cost a stat.
TKind Classify(int ParentFd, const TRawEntry& Entry) {
    if (Entry.Type == DT_DIR) return TKind::Folder;
    if (Entry.Type != DT_LNK && Entry.Type != DT_UNKNOWN) return TKind::Other;
    struct stat Info {};
    if (::fstatat(ParentFd, Entry.Name, &Info, AT_SYMLINK_NOFOLLOW) != 0) return TKind::Other;
    if (S_ISDIR(Info.st_mode)) return TKind::Folder;
    if (!S_ISLNK(Info.st_mode)) return TKind::Other;
    const bool Target = ::fstatat(ParentFd, Entry.Name, &Info, 0) == 0 && S_ISDIR(Info.st_mode);
    return Target ? TKind::LinkToFolder : TKind::Other;
}

class TWalker {
  public:
    explicit TWalker(std::vector<std::string>& Out) : FOut(Out) {}

    void Walk(const std::string& Root) {
        FPath = Root;
        TUniqueFd Fd(::open(Root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (Fd.Valid()) WalkOpen(Fd.Get(), 0);
    }

  private:
    std::vector<std::string>& FOut;
    std::string FPath;  // path of the folder being read; grows and shrinks by one name
    // One read buffer per level: a parent's unread records must survive its children.
    std::vector<std::unique_ptr<char[]>> FBuffers;

    char* BufferFor(std::size_t Depth) {
        if (FBuffers.size() <= Depth) FBuffers.push_back(std::make_unique<char[]>(kBufferSize));
        return FBuffers[Depth].get();
    }

    void WalkOpen(int Fd, std::size_t Depth) {
        char* Buffer = BufferFor(Depth);
        for (;;) {
            const long Filled = ::syscall(SYS_getdents64, Fd, Buffer, kBufferSize);
            if (Filled <= 0) return;
            for (long Offset = 0; Offset < Filled;) {
                const TRawEntry Entry = DecodeEntry(Buffer + Offset);
                Offset += Entry.Length;
                if (!IsDotOrDotDot(Entry.Name)) Visit(Fd, Entry, Depth);
            }
        }
    }

    void Visit(int ParentFd, const TRawEntry& Entry, std::size_t Depth) {
        const TKind Kind = Classify(ParentFd, Entry);
        if (Kind == TKind::Other) return;
        const std::size_t ParentLength = FPath.size();
        FPath += '/';
        FPath += Entry.Name;
        if (Kind == TKind::Folder) {
            TUniqueFd Child(
                ::openat(ParentFd, Entry.Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (Child.Valid()) WalkOpen(Child.Get(), Depth + 1);
        }
        FOut.push_back(FPath);
        FPath.resize(ParentLength);
    }
};

}  // namespace

void WalkFolders(const std::string& Root, std::vector<std::string>& Out) {
    TWalker(Out).Walk(Root);
}
