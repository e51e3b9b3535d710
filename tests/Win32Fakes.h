#pragma once

// Stand-ins for the Win32 calls of the Windows file-search layer: one that records what
// the layer hands to the real system, and a system of its own, held in memory, that can
// refuse the faster find call.

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FileSearchWin32.h"

// Every call the layer makes, as the layer made it.
struct TWin32Record {
    std::vector<std::wstring> Patterns;  // every find started, faster or plain
    std::vector<std::pair<FINDEX_INFO_LEVELS, DWORD>> FasterFinds;  // level and flags
    std::size_t PlainFinds = 0;
    std::vector<std::wstring> Paths;  // attribute and identity look-ups
};

// The real system, seen through a record; RefuseFasterFind makes it answer the faster
// call the way a system without it does.
class TRecordingWin32 : public TWin32Calls {
  public:
    TWin32Record Record;
    bool RefuseFasterFind = false;

    HANDLE FindFirstEx(const wchar_t* Pattern, FINDEX_INFO_LEVELS Level, WIN32_FIND_DATAW& Data,
                       DWORD Flags) override {
        Record.Patterns.push_back(Pattern);
        Record.FasterFinds.emplace_back(Level, Flags);
        if (RefuseFasterFind) {
            ::SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        return StartFind(Pattern, Level, Data, Flags);
    }
    HANDLE FindFirst(const wchar_t* Pattern, WIN32_FIND_DATAW& Data) override {
        Record.Patterns.push_back(Pattern);
        ++Record.PlainFinds;
        return StartPlainFind(Pattern, Data);
    }
    DWORD FileAttributes(const wchar_t* Path) override {
        Record.Paths.push_back(Path);
        return TWin32Calls::FileAttributes(Path);
    }
    bool FolderIdAt(const wchar_t* Path, TFileId& Id) override {
        Record.Paths.push_back(Path);
        return TWin32Calls::FolderIdAt(Path, Id);
    }

  protected:
    virtual HANDLE StartFind(const wchar_t* Pattern, FINDEX_INFO_LEVELS Level,
                             WIN32_FIND_DATAW& Data, DWORD Flags) {
        return TWin32Calls::FindFirstEx(Pattern, Level, Data, Flags);
    }
    virtual HANDLE StartPlainFind(const wchar_t* Pattern, WIN32_FIND_DATAW& Data) {
        return TWin32Calls::FindFirst(Pattern, Data);
    }
};

// A system of folders held in memory, reached only in the \\?\ form, as NTFS keeps
// names: "a." beside "a", "b " beside "b", names with unpaired surrogates. Anything else
// it does not find, so a path the layer rewrote, or failed to give that form, shows.
class TMemoryWin32 final : public TRecordingWin32 {
  public:
    // Root: the system path of the top folder, with its final "\".
    explicit TMemoryWin32(std::wstring Root) : FRoot(std::move(Root)) { FFolders[FRoot]; }

    // A folder below the top one; Rel uses "\" and its parents exist.
    void Folder(const std::wstring& Rel) {
        const auto Cut = Rel.find_last_of(L'\\');
        const std::wstring Parent =
            FRoot + (Cut == std::wstring::npos ? L"" : Rel.substr(0, Cut + 1));
        FFolders.at(Parent).push_back(Rel.substr(Cut == std::wstring::npos ? 0 : Cut + 1));
        FFolders[FRoot + Rel + L"\\"];
    }

    std::size_t OpenFinds() const { return FOpen; }

    BOOL FindNext(HANDLE Find, WIN32_FIND_DATAW& Data) override {
        auto* Open = static_cast<TOpen*>(Find);
        if (++Open->Next >= Open->Names.size()) {
            ::SetLastError(ERROR_NO_MORE_FILES);
            return FALSE;
        }
        Fill(Open->Names[Open->Next], Data);
        return TRUE;
    }
    BOOL FindClose(HANDLE Find) override {
        delete static_cast<TOpen*>(Find);
        --FOpen;
        return TRUE;
    }
    DWORD FileAttributes(const wchar_t* Path) override {
        Record.Paths.push_back(Path);
        return FolderKey(Path) ? FILE_ATTRIBUTE_DIRECTORY : INVALID_FILE_ATTRIBUTES;
    }
    bool FolderIdAt(const wchar_t* Path, TFileId& Id) override {
        Record.Paths.push_back(Path);
        const auto Key = FolderKey(Path);
        if (!Key) return false;
        Id = TFileId{7, static_cast<std::uint64_t>(std::distance(FFolders.cbegin(), *Key)) + 1};
        return true;
    }

  private:
    struct TOpen {
        std::vector<std::wstring> Names;
        std::size_t Next = 0;
    };

    HANDLE StartFind(const wchar_t* Pattern, FINDEX_INFO_LEVELS, WIN32_FIND_DATAW& Data,
                     DWORD) override {
        return StartPlainFind(Pattern, Data);
    }
    HANDLE StartPlainFind(const wchar_t* Pattern, WIN32_FIND_DATAW& Data) override {
        const std::wstring Text = Pattern;
        const auto Cut = Text.find_last_of(L'\\');
        const std::wstring Mask = Text.substr(Cut + 1);
        const auto Found = FFolders.find(Text.substr(0, Cut + 1));
        if ((Mask != L"*" && Mask != L"*.*") || Found == FFolders.end()) {
            ::SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        auto Open = std::make_unique<TOpen>();
        Open->Names = {L".", L".."};
        Open->Names.insert(Open->Names.end(), Found->second.begin(), Found->second.end());
        Fill(Open->Names.front(), Data);
        ++FOpen;
        return Open.release();
    }

    using TFolders = std::map<std::wstring, std::vector<std::wstring>>;

    // The folder Path names, with or without its final "\".
    std::optional<TFolders::const_iterator> FolderKey(const std::wstring& Path) const {
        auto Found = FFolders.find(Path);
        if (Found == FFolders.end()) Found = FFolders.find(Path + L"\\");
        if (Found == FFolders.end()) return std::nullopt;
        return Found;
    }

    static void Fill(const std::wstring& Name, WIN32_FIND_DATAW& Data) {
        Data = WIN32_FIND_DATAW{};
        Data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
        Name.copy(Data.cFileName, MAX_PATH - 1);
    }

    std::wstring FRoot;
    TFolders FFolders;
    std::size_t FOpen = 0;
};
