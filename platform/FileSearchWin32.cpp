// The file-search layer on Windows: the ANSI find functions, as the program's texts
// are bytes in the system code page.
#include <windows.h>

#include <memory>

#include "FileSearch.h"

namespace {

struct TEnumeration {
    HANDLE Handle = INVALID_HANDLE_VALUE;
    unsigned Mask = 0;

    ~TEnumeration() {
        if (Handle != INVALID_HANDLE_VALUE) ::FindClose(Handle);
    }
};

unsigned AttributesOf(const WIN32_FIND_DATAA& Data) {
    unsigned Attr = Data.dwFileAttributes & faAnyFile;
    if (Data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) Attr |= faSymLink;
    return Attr;
}

// Fills Rec from Data, or skips entries the mask holds back; 0 or an error code.
int Deliver(TEnumeration& E, WIN32_FIND_DATAA& Data, TSearchRec& Rec) {
    while (HeldBackByMask(AttributesOf(Data), E.Mask)) {
        if (!::FindNextFileA(E.Handle, &Data)) return static_cast<int>(::GetLastError());
    }
    Rec.Name.assign(Data.cFileName);
    Rec.Attr = AttributesOf(Data);
    return 0;
}

class TWin32FileSearch final : public TFileSearch {
  public:
    bool DirectoryExists(const std::string& Path) override {
        const DWORD Attr = ::GetFileAttributesA(Path.c_str());
        return Attr != INVALID_FILE_ATTRIBUTES && (Attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    int FindFirst(const std::string& Pattern, unsigned Attr, TSearchRec& Rec) override {
        Rec.FindHandle = nullptr;
        auto E = std::make_unique<TEnumeration>();
        WIN32_FIND_DATAA Data;
        E->Handle = ::FindFirstFileA(Pattern.c_str(), &Data);
        if (E->Handle == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
        E->Mask = Attr;
        if (const int Error = Deliver(*E, Data, Rec)) return Error;
        Rec.FindHandle = E.release();
        return 0;
    }

    int FindNext(TSearchRec& Rec) override {
        auto* E = static_cast<TEnumeration*>(Rec.FindHandle);
        if (!E) return ERROR_INVALID_HANDLE;
        WIN32_FIND_DATAA Data;
        if (!::FindNextFileA(E->Handle, &Data)) return static_cast<int>(::GetLastError());
        return Deliver(*E, Data, Rec);
    }

    void FindClose(TSearchRec& Rec) override {
        delete static_cast<TEnumeration*>(Rec.FindHandle);
        Rec.FindHandle = nullptr;
    }

    bool FolderId(const std::string& Path, TFileId& Id) override {
        // Opening with backup semantics follows links and works on folders.
        const HANDLE H =
            ::CreateFileA(Path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (H == INVALID_HANDLE_VALUE) return false;
        BY_HANDLE_FILE_INFORMATION Info;
        const bool Ok = ::GetFileInformationByHandle(H, &Info) != 0 &&
                        (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        ::CloseHandle(H);
        if (!Ok) return false;
        Id = {Info.dwVolumeSerialNumber,
              (static_cast<std::uint64_t>(Info.nFileIndexHigh) << 32) | Info.nFileIndexLow};
        return true;
    }
};

}  // namespace

TFileSearch& NativeFileSearch() {
    static TWin32FileSearch Layer;
    return Layer;
}
