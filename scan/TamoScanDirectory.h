#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "StringList.h"

// Follows a scan from another thread's point of view and may end it early. Called on the
// scanning thread.
class TScanObserver {
  public:
    virtual ~TScanObserver() = default;
    // A folder is about to be read; Listed paths have been appended so far.
    virtual void FolderEntered(const std::string& Folder, std::size_t Listed) = 0;
    // Polled between entries; true ends the scan at once, keeping what was appended.
    virtual bool StopRequested() const = 0;
    // Folder (its path with the final delimiter, as FolderEntered has it) could not be
    // read, or its reading ended early; Reason is the system's word for why. What was
    // read of it stays. The scan itself reports nothing else: every observer decides
    // what becomes of it.
    virtual void FolderNotRead(const std::string& Folder, const std::string& Reason) = 0;
};

// Takes the paths a scan finds, one at a time, in the scan's order: a scan that hands its
// paths on as it finds them need not hold them all. Called on the scanning thread.
class TPathSink {
  public:
    virtual ~TPathSink() = default;
    // Path is valid during the call only.
    virtual void Add(const std::string& Path) = 0;
    // False when the sink would drop every path below Folder (given with its final
    // delimiter): the scan then neither reads that folder nor hands on anything from
    // below it. The folder's own path is still handed on. Asked of the top folder too.
    virtual bool WantsPathsBelow(const std::string& /*Folder*/) const { return true; }
    // True when the sink wants to know of the folders the scan reads whether they directly
    // hold a file it wants (FileWanted); a scan then looks at their files.
    virtual bool LooksAtFiles() const { return false; }
    // True when Name, a file (a regular file, or a link to one) of the folder being read,
    // is one the sink wants. Asked only until it has said yes once in a folder.
    virtual bool FileWanted(std::string_view /*Name*/) const { return false; }
    // A folder (given with its final delimiter) has been read to its end, as far as it
    // could be; HoldsWantedFile tells whether FileWanted said yes for one of its files.
    // Told only when LooksAtFiles, just before the folder's own path is handed on, and for
    // the top folder last of all.
    virtual void FolderRead(const std::string& /*Folder*/, bool /*HoldsWantedFile*/) {}
};

// The choices of a scan, by name.
constexpr bool KRecursive = true;           // every folder at any depth
constexpr bool KTopLevelOnly = false;       // only the folder's own entries
constexpr bool KDirectoriesOnly = true;     // only folders are listed
constexpr bool KEveryEntry = false;         // files too
constexpr const char KAnyExtension[] = "";  // no restriction by extension
constexpr const char KAnyName[] = "";       // no restriction by name

// Appends to List the paths of the entries of the folder Path: every subtree before
// its folder (depth-first post-order), entries in the order the file system delivers
// them, each path the folder plus one delimiter plus the entry's name. Empty
// Extension or FileName mean no restriction. What cannot be read contributes nothing;
// only Observer hears of it. Uses the file-search layer in force. Observer, when given,
// is told of every folder read and may stop the scan.
void ScanDirectory(const std::string& Path, bool Recursive, TStringList* List,
                   const std::string& Extension, const std::string& FileName, bool DirectoriesOnly,
                   TScanObserver* Observer = nullptr);

// The same scan, handing every path to Sink instead of appending it to a list; Listed, as
// the observer hears it, counts the paths handed on. A folder below which Sink wants
// nothing is not read.
void ScanDirectory(const std::string& Path, bool Recursive, TPathSink& Sink,
                   const std::string& Extension, const std::string& FileName, bool DirectoriesOnly,
                   TScanObserver* Observer = nullptr);
