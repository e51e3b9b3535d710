#pragma once

// Folder trees made and removed through descriptors (mkdirat, openat, unlinkat) with one
// descriptor open at a time, so that they may be deeper than the longest path the
// system opens and than the open-file limit. POSIX only.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "StringList.h"

constexpr int KTreeOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Below the existing folder Top: a chain of Levels folders named Name, and beside every
// link of the chain (in Top and in each chain folder but the last) the empty folders
// Beside. False when the system refuses.
inline bool MakeChain(const std::string& Top, std::size_t Levels, const std::string& Name,
                      const std::vector<std::string>& Beside) {
    int Fd = ::open(Top.c_str(), KTreeOpenFlags);
    for (std::size_t I = 0; I < Levels && Fd >= 0; ++I) {
        bool Made = ::mkdirat(Fd, Name.c_str(), 0755) == 0;
        for (const std::string& Other : Beside)
            Made = Made && ::mkdirat(Fd, Other.c_str(), 0755) == 0;
        const int Child = Made ? ::openat(Fd, Name.c_str(), KTreeOpenFlags) : -1;
        ::close(Fd);
        Fd = Child;
    }
    if (Fd < 0) return false;
    ::close(Fd);
    return true;
}

// The names in the folder open as Fd, "." and ".." left out.
inline std::vector<std::string> NamesIn(int Fd) {
    std::vector<std::string> Names;
    const int Copy = ::dup(Fd);
    DIR* Dir = Copy >= 0 ? ::fdopendir(Copy) : nullptr;
    if (!Dir) return Names;
    while (const dirent* Entry = ::readdir(Dir)) {
        const std::string Name = Entry->d_name;
        if (Name != "." && Name != "..") Names.push_back(Name);
    }
    ::closedir(Dir);
    return Names;
}

// Removes everything below Top (Top stays), going down and back up through "..".
inline void RemoveBelow(const std::string& Top) {
    int Fd = ::open(Top.c_str(), KTreeOpenFlags);
    std::vector<std::string> Down;  // names from Top to the folder open as Fd
    while (Fd >= 0) {
        std::string Full;  // a folder that still has contents
        for (const std::string& Name : NamesIn(Fd)) {
            if (::unlinkat(Fd, Name.c_str(), AT_REMOVEDIR) == 0 ||
                ::unlinkat(Fd, Name.c_str(), 0) == 0)
                continue;
            Full = Name;
            break;
        }
        if (!Full.empty()) {
            const int Child = ::openat(Fd, Full.c_str(), KTreeOpenFlags);
            ::close(Fd);
            Fd = Child;
            Down.push_back(Full);
            continue;
        }
        if (Down.empty()) break;
        const int Parent = ::openat(Fd, "..", KTreeOpenFlags);
        ::close(Fd);
        Fd = Parent;
        // A folder that stays (no right to remove it) ends the removal instead of a loop.
        if (Fd >= 0 && ::unlinkat(Fd, Down.back().c_str(), AT_REMOVEDIR) != 0) break;
        Down.pop_back();
    }
    if (Fd >= 0) ::close(Fd);
}

// What `find Root -mindepth 1 -type d` lists, sorted: the reference for a whole listing.
inline TStringList FoldersByFind(const std::string& Root) {
    TStringList Found;
    const std::string Command = "find '" + Root + "' -mindepth 1 -type d -print0";
    std::FILE* Pipe = ::popen(Command.c_str(), "r");
    if (!Pipe) return Found;
    std::string Item;
    for (int C; (C = std::fgetc(Pipe)) != EOF;) {
        if (C != '\0') {
            Item += static_cast<char>(C);
            continue;
        }
        Found.push_back(Item);
        Item.clear();
    }
    ::pclose(Pipe);
    std::sort(Found.begin(), Found.end());
    return Found;
}
