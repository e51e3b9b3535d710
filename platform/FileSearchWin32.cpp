// The file-search layer on Windows: the wide find functions, so that every name is
// reached whatever the ANSI code page. Texts stay bytes, in UTF-8: they are converted
// on the way in and on the way out. Paths too long for the plain form are given in the
// \\?\ form. The find functions open folders by path only: a folder found in an
// enumeration is opened by its parent's path plus its name.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "FileSearch.h"

namespace {

// A path from this length on is given in the \\?\ form: with "\*.*" or a file name
// appended it could pass MAX_PATH, and folders may not be created past MAX_PATH - 12.
constexpr std::size_t KLongPath = MAX_PATH - 12;

// UTF-8 to UTF-16; false for a text that is not UTF-8 or holds a NUL.
bool Widen(const std::string& Text, std::wstring& Wide) {
    Wide.clear();
    if (Text.empty()) return true;
    if (HoldsNul(Text)) return false;
    const int Size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(),
                                           static_cast<int>(Text.size()), nullptr, 0);
    if (Size <= 0) return false;
    Wide.resize(static_cast<std::size_t>(Size));
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), static_cast<int>(Text.size()),
                          Wide.data(), Size);
    return true;
}

void Narrow(const wchar_t* Wide, std::string& Text) {
    const int Size = ::WideCharToMultiByte(CP_UTF8, 0, Wide, -1, nullptr, 0, nullptr, nullptr);
    if (Size <= 1) {
        Text.clear();
        return;
    }
    Text.resize(static_cast<std::size_t>(Size));
    ::WideCharToMultiByte(CP_UTF8, 0, Wide, -1, Text.data(), Size, nullptr, nullptr);
    Text.pop_back();  // the terminating NUL
}

bool StartsWith(const std::wstring& Text, const wchar_t* Prefix) {
    return Text.compare(0, std::char_traits<wchar_t>::length(Prefix), Prefix) == 0;
}

// Path as the system functions take it: unchanged when short, otherwise made absolute
// (which also turns "/" into "\") and given the \\?\ form, which lifts MAX_PATH.
std::wstring SystemForm(const std::wstring& Path) {
    if (Path.size() < KLongPath || StartsWith(Path, L"\\\\?\\")) return Path;
    const DWORD Size = ::GetFullPathNameW(Path.c_str(), 0, nullptr, nullptr);
    if (Size == 0) return Path;
    std::wstring Full(Size, L'\0');
    const DWORD Written = ::GetFullPathNameW(Path.c_str(), Size, Full.data(), nullptr);
    if (Written == 0 || Written >= Size) return Path;
    Full.resize(Written);
    if (StartsWith(Full, L"\\\\")) return L"\\\\?\\UNC\\" + Full.substr(2);  // \\server\share
    return L"\\\\?\\" + Full;
}

class TWin32FindHandle final : public TFindHandle {
  public:
    using TFindHandle::TFindHandle;
    ~TWin32FindHandle() override {
        if (Handle != INVALID_HANDLE_VALUE) ::FindClose(Handle);
    }
    HANDLE Handle = INVALID_HANDLE_VALUE;
    unsigned Mask = 0;
    std::wstring Folder;  // as given, with its final delimiter
    std::optional<TFileId> Id;
};

unsigned AttributesOf(const WIN32_FIND_DATAW& Data) {
    unsigned Attr = Data.dwFileAttributes & faAnyFile;
    if (Data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) Attr |= faSymLink;
    return Attr;
}

// Fills Rec from Data, or skips entries the mask holds back; 0 or an error code.
int Deliver(TWin32FindHandle& E, WIN32_FIND_DATAW& Data, TSearchRec& Rec) {
    while (HeldBackByMask(AttributesOf(Data), E.Mask)) {
        if (!::FindNextFileW(E.Handle, &Data)) return static_cast<int>(::GetLastError());
    }
    Narrow(Data.cFileName, Rec.Name);
    Rec.Attr = AttributesOf(Data);
    return 0;
}

// Identity of the folder at Path (following links), or nothing.
std::optional<TFileId> IdAt(const std::wstring& Path) {
    // Opening with backup semantics follows links and works on folders.
    const HANDLE H = ::CreateFileW(SystemForm(Path).c_str(), 0,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (H == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION Info;
    const bool Ok = ::GetFileInformationByHandle(H, &Info) != 0 &&
                    (Info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    ::CloseHandle(H);
    if (!Ok) return std::nullopt;
    return TFileId{Info.dwVolumeSerialNumber,
                   (static_cast<std::uint64_t>(Info.nFileIndexHigh) << 32) | Info.nFileIndexLow};
}

class TWin32FileSearch final : public TFileSearch {
  public:
    bool DirectoryExists(const std::string& Path) override {
        std::wstring Wide;
        if (Path.empty() || !Widen(Path, Wide)) return false;
        const DWORD Attr = ::GetFileAttributesW(SystemForm(Wide).c_str());
        return Attr != INVALID_FILE_ATTRIBUTES && (Attr & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }

    int FindFirst(const std::string& Pattern, unsigned Attr, TSearchRec& Rec) override {
        Rec.FindHandle.reset();
        std::wstring Wide;
        if (!Widen(Pattern, Wide)) return ERROR_INVALID_NAME;
        const auto Cut = Wide.find_last_of(L"\\/:");
        return Start(Cut == std::wstring::npos ? std::wstring() : Wide.substr(0, Cut + 1),
                     Wide.substr(Cut == std::wstring::npos ? 0 : Cut + 1), Attr, Rec);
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
        if (!::FindNextFileW(E->Handle, &Data)) return static_cast<int>(::GetLastError());
        return Deliver(*E, Data, Rec);
    }

    bool FolderId(const std::string& Path, TFileId& Id) override {
        std::wstring Wide;
        if (Path.empty() || !Widen(Path, Wide)) return false;
        const std::optional<TFileId> Found = IdAt(Wide);
        if (!Found) return false;
        Id = *Found;
        return true;
    }

    // The find functions give no handle of the folder: its identity is looked up once
    // by its path, when first asked for.
    // FindNextFile ends with ERROR_NO_MORE_FILES; FindFirstFile on a folder that has not
    // even "." (a drive's root) with ERROR_FILE_NOT_FOUND.
    bool NoMoreEntries(int Code) const override {
        return Code == ERROR_NO_MORE_FILES || Code == ERROR_FILE_NOT_FOUND;
    }

    bool FolderIdOf(const TSearchRec& Rec, TFileId& Id) override {
        TWin32FindHandle* E = HandleOf(Rec);
        if (!E) return false;
        if (!E->Id) E->Id = IdAt(E->Folder.empty() ? L"." : E->Folder);
        if (!E->Id) return false;
        Id = *E->Id;
        return true;
    }

  private:
    // The enumeration of Rec; null when this layer did not start Rec.
    TWin32FindHandle* HandleOf(const TSearchRec& Rec) const {
        return HandleFrom<TWin32FindHandle>(*this, Rec);
    }

    int Start(std::wstring Folder, const std::wstring& Mask, unsigned Attr, TSearchRec& Rec) {
        auto E = std::make_unique<TWin32FindHandle>(*this);
        WIN32_FIND_DATAW Data;
        E->Handle = ::FindFirstFileW(SystemForm(Folder + Mask).c_str(), &Data);
        if (E->Handle == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
        E->Mask = Attr;
        E->Folder = std::move(Folder);
        if (const int Error = Deliver(*E, Data, Rec)) return Error;
        Rec.FindHandle = std::move(E);
        return 0;
    }
};

}  // namespace

TFileSearch& NativeFileSearch() {
    static TWin32FileSearch Layer;
    return Layer;
}
