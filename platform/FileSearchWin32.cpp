// The file-search layer on Windows: the wide find functions, so that every name is
// reached whatever the ANSI code page. Texts stay bytes (UTF-8, see WideText.h): they are
// converted on the way in and on the way out.
//
// Every path goes to the system in the \\?\ form, which the system takes as it is: no
// MAX_PATH limit, and no rewriting of names. Without it Windows drops a trailing dot from
// every component and dots and spaces from the end, so a folder "a." found in a listing
// would be opened as its sibling "a". Only a path given as text is read the way Windows
// reads a typed path, once, when it is made absolute. The find functions open folders by
// path only: a folder found in an enumeration is opened by its parent's system path plus
// its name as the listing gave it.
#include "FileSearchWin32.h"

#include <atomic>
#include <optional>
#include <string>
#include <utility>

#include "WideText.h"

namespace {

bool StartsWith(const std::wstring& Text, const wchar_t* Prefix) {
    return Text.compare(0, std::char_traits<wchar_t>::length(Prefix), Prefix) == 0;
}

// UTF-8 (with unpaired surrogates in their own form) to UTF-16; false for a text that
// converts to no name, or holds a NUL.
bool Widen(const std::string& Text, std::wstring& Wide) {
    return !HoldsNul(Text) && TextToWide(Text, Wide);
}

class TWin32FindHandle final : public TFindHandle {
  public:
    TWin32FindHandle(const TFileSearch& Layer, TWin32Calls& Calls)
        : TFindHandle(Layer), FCalls(Calls) {}
    ~TWin32FindHandle() override {
        if (Handle != INVALID_HANDLE_VALUE) FCalls.FindClose(Handle);
    }
    HANDLE Handle = INVALID_HANDLE_VALUE;
    unsigned Mask = 0;
    std::wstring Folder;  // the system path, with its final "\"
    std::optional<TFileId> Id;

  private:
    TWin32Calls& FCalls;
};

unsigned AttributesOf(const WIN32_FIND_DATAW& Data) {
    unsigned Attr = Data.dwFileAttributes & faAnyFile;
    if (Data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) Attr |= faSymLink;
    return Attr;
}

class TWin32FileSearch final : public TFileSearch {
  public:
    explicit TWin32FileSearch(TWin32Calls& Calls) : FCalls(Calls) {}

    bool DirectoryExists(const std::string& Path) override {
        std::wstring System;
        if (Path.empty() || !SystemPath(Path, System)) return false;
        const DWORD Attr = FCalls.FileAttributes(System.c_str());
        return Attr != INVALID_FILE_ATTRIBUTES && (Attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    int FindFirst(const std::string& Pattern, unsigned Attr, TSearchRec& Rec) override {
        Rec.FindHandle.reset();
        const auto Cut = Pattern.find_last_of("\\/:");
        const std::string Folder = Cut == std::string::npos ? "." : Pattern.substr(0, Cut + 1);
        std::wstring System;
        std::wstring Mask;
        if (!SystemPath(Folder, System) ||
            !Widen(Pattern.substr(Cut == std::string::npos ? 0 : Cut + 1), Mask))
            return ERROR_INVALID_NAME;
        if (System.back() != L'\\') System.push_back(L'\\');
        return Start(std::move(System), Mask, Attr, Rec);
    }

    int FindFirstIn(const TSearchRec& Parent, const std::string& Name, unsigned Attr,
                    TSearchRec& Rec) override {
        const TWin32FindHandle* Above = HandleOf(Parent);
        std::wstring Folder = Above ? Above->Folder : std::wstring();
        Rec.FindHandle.reset();
        if (!Above) return ERROR_INVALID_HANDLE;
        std::wstring WideName;
        if (Name.empty() || !Widen(Name, WideName) ||
            WideName.find_first_of(L"\\/") != std::wstring::npos)
            return ERROR_INVALID_NAME;
        Folder.append(WideName).push_back(L'\\');
        return Start(std::move(Folder), L"*", Attr, Rec);
    }

    int FindNext(TSearchRec& Rec) override {
        TWin32FindHandle* E = HandleOf(Rec);
        if (!E) return ERROR_INVALID_HANDLE;
        WIN32_FIND_DATAW Data;
        if (!FCalls.FindNext(E->Handle, Data)) return static_cast<int>(::GetLastError());
        return Deliver(*E, Data, Rec);
    }

    // A plain entry without the folder bit is a file (the find functions list no
    // devices); a link (a reparse point) is opened, following it, to see what it leads to.
    bool IsFile(const TSearchRec& Rec) override {
        if (Rec.Attr & faDirectory) return false;
        if (!(Rec.Attr & faSymLink)) return true;
        const TWin32FindHandle* E = HandleOf(Rec);
        std::wstring Name;
        if (!E || !Widen(Rec.Name, Name)) return false;
        return FCalls.FileAt((E->Folder + Name).c_str());
    }

    // The find functions give no handle of the folder: its identity is looked up once
    // by its system path, when first asked for.
    // FindNextFile ends with ERROR_NO_MORE_FILES; FindFirstFile on a folder that has not
    // even "." (a drive's root) with ERROR_FILE_NOT_FOUND.
    bool NoMoreEntries(int Code) const override {
        return Code == ERROR_NO_MORE_FILES || Code == ERROR_FILE_NOT_FOUND;
    }

    bool FolderIdOf(const TSearchRec& Rec, TFileId& Id) override {
        TWin32FindHandle* E = HandleOf(Rec);
        if (!E) return false;
        if (!E->Id) {
            TFileId Found;
            if (!FCalls.FolderIdAt(E->Folder.c_str(), Found)) return false;
            E->Id = Found;
        }
        Id = *E->Id;
        return true;
    }

  private:
    // The enumeration of Rec; null when this layer did not start Rec.
    TWin32FindHandle* HandleOf(const TSearchRec& Rec) const {
        return HandleFrom<TWin32FindHandle>(*this, Rec);
    }

    // The basic level (no short names) and large fetches are the faster form on NTFS.
    // A system that refuses them (before Windows 7) gets the plain call, from then on.
    HANDLE OpenFind(const std::wstring& Pattern, WIN32_FIND_DATAW& Data) {
        if (!FPlainFind.load(std::memory_order_relaxed)) {
            const HANDLE Find = FCalls.FindFirstEx(Pattern.c_str(), FindExInfoBasic, Data,
                                                   FIND_FIRST_EX_LARGE_FETCH);
            if (Find != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_INVALID_PARAMETER)
                return Find;
        }
        const HANDLE Find = FCalls.FindFirst(Pattern.c_str(), Data);
        if (Find != INVALID_HANDLE_VALUE) FPlainFind.store(true, std::memory_order_relaxed);
        return Find;
    }

    int Start(std::wstring Folder, const std::wstring& Mask, unsigned Attr, TSearchRec& Rec) {
        auto E = std::make_unique<TWin32FindHandle>(*this, FCalls);
        WIN32_FIND_DATAW Data;
        E->Handle = OpenFind(Folder + Mask, Data);
        if (E->Handle == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
        E->Mask = Attr;
        E->Folder = std::move(Folder);
        if (const int Error = Deliver(*E, Data, Rec)) return Error;
        Rec.FindHandle = std::move(E);
        return 0;
    }

    // Fills Rec from Data, or skips entries the mask holds back; 0 or an error code.
    int Deliver(TWin32FindHandle& E, WIN32_FIND_DATAW& Data, TSearchRec& Rec) {
        while (HeldBackByMask(AttributesOf(Data), E.Mask)) {
            if (!FCalls.FindNext(E.Handle, Data)) return static_cast<int>(::GetLastError());
        }
        Rec.Name = WideToText(Data.cFileName);
        Rec.Attr = AttributesOf(Data);
        return 0;
    }

    TWin32Calls& FCalls;
    // Set once the system has refused the faster form; scans on several threads read it.
    std::atomic<bool> FPlainFind{false};
};

}  // namespace

HANDLE TWin32Calls::FindFirstEx(const wchar_t* Pattern, FINDEX_INFO_LEVELS Level,
                                WIN32_FIND_DATAW& Data, DWORD Flags) {
    return ::FindFirstFileExW(Pattern, Level, &Data, FindExSearchNameMatch, nullptr, Flags);
}

HANDLE TWin32Calls::FindFirst(const wchar_t* Pattern, WIN32_FIND_DATAW& Data) {
    return ::FindFirstFileW(Pattern, &Data);
}

BOOL TWin32Calls::FindNext(HANDLE Find, WIN32_FIND_DATAW& Data) {
    return ::FindNextFileW(Find, &Data);
}

BOOL TWin32Calls::FindClose(HANDLE Find) {
    return ::FindClose(Find);
}

DWORD TWin32Calls::FileAttributes(const wchar_t* Path) {
    return ::GetFileAttributesW(Path);
}

bool TWin32Calls::FolderIdAt(const wchar_t* Path, TFileId& Id) {
    // Opening with backup semantics follows links and works on folders.
    const HANDLE H = ::CreateFileW(Path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (H == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION Info;
    const bool Ok = ::GetFileInformationByHandle(H, &Info) != 0 &&
                    (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    ::CloseHandle(H);
    if (!Ok) return false;
    Id = TFileId{Info.dwVolumeSerialNumber,
                 (static_cast<std::uint64_t>(Info.nFileIndexHigh) << 32) | Info.nFileIndexLow};
    return true;
}

bool TWin32Calls::FileAt(const wchar_t* Path) {
    const HANDLE H = ::CreateFileW(Path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (H == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION Info;
    const bool File = ::GetFileInformationByHandle(H, &Info) != 0 &&
                      (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    ::CloseHandle(H);
    return File;
}

bool SystemPath(const std::string& Path, std::wstring& System) {
    std::wstring Wide;
    if (Path.compare(0, 4, "\\\\?\\") == 0) return Widen(Path, System);
    // Only dots and spaces name no folder.
    if (!Widen(WindowsTrimmedPath(Path), Wide) || Wide.empty()) return false;
    const DWORD Size = ::GetFullPathNameW(Wide.c_str(), 0, nullptr, nullptr);
    if (Size == 0) return false;
    std::wstring Full(Size, L'\0');
    const DWORD Written = ::GetFullPathNameW(Wide.c_str(), Size, Full.data(), nullptr);
    if (Written == 0 || Written >= Size) return false;
    Full.resize(Written);
    if (StartsWith(Full, L"\\\\?\\"))
        System = std::move(Full);
    else if (StartsWith(Full, L"\\\\.\\"))
        System = L"\\\\?\\" + Full.substr(4);  // the device namespace, as itself
    else if (StartsWith(Full, L"\\\\"))
        System = L"\\\\?\\UNC\\" + Full.substr(2);  // \\server\share
    else
        System = L"\\\\?\\" + Full;
    return true;
}

std::unique_ptr<TFileSearch> MakeWin32FileSearch(TWin32Calls& Calls) {
    return std::make_unique<TWin32FileSearch>(Calls);
}

TFileSearch& NativeFileSearch() {
    static TWin32Calls Calls;
    static TWin32FileSearch Layer(Calls);
    return Layer;
}
