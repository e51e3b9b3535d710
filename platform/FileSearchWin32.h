#pragma once

// The Windows file-search layer, open to tests: the calls it makes to the system, and the
// form in which it hands a path to them.

#include <windows.h>

#include <memory>
#include <string>

#include "FileSearch.h"

// The system calls of the layer, one virtual each, calling the system itself. A test
// derives from it to see every path the layer hands over, or to make the system refuse.
class TWin32Calls {
  public:
    virtual ~TWin32Calls() = default;
    virtual HANDLE FindFirstEx(const wchar_t* Pattern, FINDEX_INFO_LEVELS Level,
                               WIN32_FIND_DATAW& Data, DWORD Flags);
    // The plain form, for systems that refuse FindFirstEx's level or flags.
    virtual HANDLE FindFirst(const wchar_t* Pattern, WIN32_FIND_DATAW& Data);
    virtual BOOL FindNext(HANDLE Find, WIN32_FIND_DATAW& Data);
    virtual BOOL FindClose(HANDLE Find);
    virtual DWORD FileAttributes(const wchar_t* Path);
    // Identity of the folder at Path, following links; false when it cannot be had.
    virtual bool FolderIdAt(const wchar_t* Path, TFileId& Id);
    // True when Path, following links, leads to a file (not a folder); false when it
    // leads nowhere.
    virtual bool FileAt(const wchar_t* Path);
};

// The form in which the layer hands a folder path given as text (typed, or a pattern's
// folder) to the system: absolute, and in the \\?\ form (\\?\UNC\server\share for a
// network path), so that the system takes every name in it as it is. A path already in
// the \\?\ form is taken as it is. Otherwise it is read the way Windows itself reads a
// typed path (relative to the current folder or drive, "." and ".." resolved, "/" as
// "\", dots and spaces at its end dropped) before it is given that form. False when
// Path is not a text of a path.
bool SystemPath(const std::string& Path, std::wstring& System);

// A layer over Calls; Calls must outlive it.
std::unique_ptr<TFileSearch> MakeWin32FileSearch(TWin32Calls& Calls);
