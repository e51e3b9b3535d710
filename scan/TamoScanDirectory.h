#pragma once

#include <cstddef>
#include <string>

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
};

// Takes the paths a scan finds, one at a time, in the scan's order: a scan that hands its
// paths on as it finds them need not hold them all. Called on the scanning thread.
class TPathSink {
  public:
    virtual ~TPathSink() = default;
    // Path is valid during the call only.
    virtual void Add(const std::string& Path) = 0;
};

// Appends to List the paths of the entries of the folder Path: every subtree before
// its folder (depth-first post-order), entries in the order the file system delivers
// them, each path the folder plus one delimiter plus the entry's name. Empty
// Extension or FileName mean no restriction. Reports nothing: what cannot be read
// contributes nothing. Uses the file-search layer in force. Observer, when given, is
// told of every folder read and may stop the scan.
void ScanDirectory(const std::string& Path, bool Recursive, TStringList* List,
                   const std::string& Extension, const std::string& FileName, bool DirectoriesOnly,
                   TScanObserver* Observer = nullptr);

// The same scan, handing every path to Sink instead of appending it to a list; Listed, as
// the observer hears it, counts the paths handed on.
void ScanDirectory(const std::string& Path, bool Recursive, TPathSink& Sink,
                   const std::string& Extension, const std::string& FileName, bool DirectoriesOnly,
                   TScanObserver* Observer = nullptr);
