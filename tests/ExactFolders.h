#pragma once

// Folders made with exactly the names given, also names that Win32's path rules would
// change ("a.", "b "): on Windows through the \\?\ form, which keeps every name as it
// is. Removed with the object, deepest first, the same way.

#include <string>
#include <vector>

#include "NativePath.h"

#ifdef _WIN32
#include <windows.h>

#include "WideText.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

class TExactFolders {
  public:
    // Root: an existing folder, without a final delimiter.
    explicit TExactFolders(const std::string& Root) : FRoot(Root + PathDelim) {}
    ~TExactFolders() {
        for (auto It = FMade.rbegin(); It != FMade.rend(); ++It) Remove(*It);
    }
    TExactFolders(const TExactFolders&) = delete;
    TExactFolders& operator=(const TExactFolders&) = delete;

    // Rel uses "/" between components, and its parent exists; false when the system did
    // not make it.
    bool Folder(const std::string& Rel) {
        const std::string Path = FRoot + NativePath(Rel);
        if (!Make(Path)) return false;
        FMade.push_back(Path);
        return true;
    }

  private:
#ifdef _WIN32
    static std::wstring SystemForm(const std::string& Path) {
        TWideText Wide;
        TextToWide(Path, Wide);
        return L"\\\\?\\" + Wide;
    }
    static bool Make(const std::string& Path) {
        return ::CreateDirectoryW(SystemForm(Path).c_str(), nullptr) != 0;
    }
    static void Remove(const std::string& Path) {
        ::RemoveDirectoryW(SystemForm(Path).c_str());
    }
#else
    static bool Make(const std::string& Path) {
        return ::mkdir(Path.c_str(), 0700) == 0;
    }
    static void Remove(const std::string& Path) {
        ::rmdir(Path.c_str());
    }
#endif

    std::string FRoot;
    std::vector<std::string> FMade;
};
