#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "PathDelimiters.h"  // PathDelim
#include "TypedFolder.h"     // the folder path a scan lists under

// Attribute bits of a directory entry, with the Windows values.
constexpr unsigned faReadOnly = 0x01;
constexpr unsigned faHidden = 0x02;
constexpr unsigned faSysFile = 0x04;
constexpr unsigned faVolumeID = 0x08;
constexpr unsigned faDirectory = 0x10;
constexpr unsigned faArchive = 0x20;
constexpr unsigned faAnyFile = 0x3F;
// Set on an entry that is a link (symbolic link, junction); a link to a folder also
// carries faDirectory.
constexpr unsigned faSymLink = 0x400;

// Identity of a file-system object: volume and file number (st_dev/st_ino, or the
// volume serial and file index on Windows).
struct TFileId {
    std::uint64_t Volume = 0;
    std::uint64_t Index = 0;
    friend bool operator==(const TFileId&, const TFileId&) = default;
};

class TFileSearch;

// The open enumeration behind a search record; each layer derives its own and reads
// only the handles it made.
class TFindHandle {
  public:
    explicit TFindHandle(const TFileSearch& Layer) : FLayer(&Layer) {}
    virtual ~TFindHandle() = default;
    TFindHandle(const TFindHandle&) = delete;
    TFindHandle& operator=(const TFindHandle&) = delete;

    bool MadeBy(const TFileSearch& Layer) const { return FLayer == &Layer; }

  private:
    const TFileSearch* FLayer;
};

// One entry of an enumeration, and the enumeration itself: the record owns it, so it is
// closed by FindClose or when the record goes, also when an exception passes. An
// enumeration is used on the thread that started it.
struct TSearchRec {
    std::string Name;
    unsigned Attr = 0;
    std::unique_ptr<TFindHandle> FindHandle;
};

// The handle of Rec as Layer made it, seen as Layer's own handle type; null when another
// layer started Rec (or none did), so that no layer ever casts a stranger's handle.
template <typename THandle>
THandle* HandleFrom(const TFileSearch& Layer, const TSearchRec& Rec) {
    if (!Rec.FindHandle || !Rec.FindHandle->MadeBy(Layer)) return nullptr;
    return static_cast<THandle*>(Rec.FindHandle.get());
}

// The runtime's file-search layer. Every call returns 0 on success and a non-zero
// error code otherwise; running out of entries is one of the errors. Texts are bytes
// (UTF-8 on Windows). A path or name holding a NUL byte names nothing: every call
// refuses it.
class TFileSearch {
  public:
    virtual ~TFileSearch() = default;

    // True when Path names an existing object with the directory attribute.
    virtual bool DirectoryExists(const std::string& Path) = 0;
    // Pattern is a folder path followed by a name mask ("*.*" or "*" for all). Entries
    // whose hidden, system, volume or directory bits are not in Attr are held back.
    virtual int FindFirst(const std::string& Pattern, unsigned Attr, TSearchRec& Rec) = 0;
    // Like FindFirst with the mask "*.*", for the folder Name found in the folder that
    // Parent enumerates. Where the system allows, it is reached from Parent's open
    // enumeration instead of by a path from the top: no walk along the path, no limit
    // on its length.
    virtual int FindFirstIn(const TSearchRec& Parent, const std::string& Name, unsigned Attr,
                            TSearchRec& Rec) = 0;
    virtual int FindNext(TSearchRec& Rec) = 0;
    // Releases the enumeration; safe on a record whose FindFirst failed.
    virtual void FindClose(TSearchRec& Rec) { Rec.FindHandle.reset(); }
    // Identity of the folder Rec enumerates, taken from the enumeration itself where the
    // system allows, so that it is the folder being listed even when paths change.
    virtual bool FolderIdOf(const TSearchRec& Rec, TFileId& Id) = 0;
    // True when the entry Rec stands on is a file: a regular file, or a link that leads to
    // one (a dangling link is none). Here: an entry that is neither a folder, a link nor a
    // system entry; the systems' layers follow links.
    virtual bool IsFile(const TSearchRec& Rec) {
        return !(Rec.Attr & (faDirectory | faSymLink | faSysFile | faVolumeID));
    }
    // True when Code, returned by FindFirst, FindFirstIn or FindNext, only says that the
    // folder has no more entries; every other code is a failure to read it.
    virtual bool NoMoreEntries(int Code) const = 0;
    // The system's words for Code (UTF-8), as a message names the reason.
    virtual std::string ErrorText(int Code) const { return SystemErrorText(Code); }

  protected:
    static std::string SystemErrorText(int Code);
};

// The operating system's own layer.
TFileSearch& NativeFileSearch();

#if defined(__unix__) || defined(__APPLE__)
// The portable layer for any POSIX system (readdir). The native one on systems without a
// faster reader; built on Linux as well so that its tests run there.
TFileSearch& PortableFileSearch();
#endif

// The layer in force: the native one unless a TFileSearchOverride is alive.
TFileSearch& CurrentFileSearch();

// Puts another layer in force for its lifetime (tests inject faults through it). Any
// thread may look the layer up meanwhile; a scan takes it once, at its start, so the
// layer must outlive the scans that run on it.
class TFileSearchOverride {
  public:
    explicit TFileSearchOverride(TFileSearch& Layer);
    ~TFileSearchOverride();
    TFileSearchOverride(const TFileSearchOverride&) = delete;
    TFileSearchOverride& operator=(const TFileSearchOverride&) = delete;

  private:
    TFileSearch* FPrevious;
};

// Free functions over the layer in force, under the runtime's names.
inline bool DirectoryExists(const std::string& Path) {
    return CurrentFileSearch().DirectoryExists(Path);
}

// True when the mask Attr holds back an entry with the attributes EntryAttr.
inline bool HeldBackByMask(unsigned EntryAttr, unsigned Attr) {
    const unsigned Excluded = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    return (EntryAttr & Excluded) != 0;
}

// True when Text holds a NUL byte: the system would read it only up to there, so such a
// text names no file.
inline bool HoldsNul(const std::string& Text) {
    return Text.find('\0') != std::string::npos;
}
