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
    // A folder is about to be read; Listed entries have been listed so far (with
    // ScanDirectory, those the list held before included).
    virtual void FolderEntered(const std::string& Folder, std::size_t Listed) = 0;
    // Polled between entries, and while the scan waits for a folder to be read; true ends
    // the scan at once, keeping what was handed on.
    virtual bool StopRequested() const = 0;
};

// How far a scan read a folder.
enum class TFolderReading {
    NotEntered,  // not a folder, or one the scan does not go into: not recursive, nothing
                 // wanted below it, or a link that leads back up the descent
    Whole,       // read to its end
    Partly,      // could not be opened, or its reading ended early; what was read stays
};

// What a scan knows of one entry once it is done with it. Each record stands alone: it
// says all there is of its entry and refers to no other record, so that any walk that
// meets the same entries in the same order hands on the same records.
struct TScanRecord {
    // The folder plus one delimiter plus the entry's name; a folder's ends with its own
    // delimiter, as FolderEntered has it. The top folder's is the scanned path with its
    // final delimiter. Valid during the call only.
    std::string_view Path;
    bool Folder = false;  // carries the directory attribute
    bool Top = false;     // the folder the scan was asked for: heard last, never listed
    bool Listed = false;  // passes the scan's filters: what ScanDirectory appends
    TFolderReading Reading = TFolderReading::NotEntered;
    std::string_view Reason;       // when Partly, the system's words for why
    bool HoldsWantedFile = false;  // one of its files is one the sink wants (FileWanted)

    // The path as a list holds it: without a folder's final delimiter.
    std::string_view ListedPath() const { return Folder ? Path.substr(0, Path.size() - 1) : Path; }
};

// Hears a scan's entries, one at a time, in the scan's order: a scan that hands them on
// as it finds them need not hold them all. Called on the scanning thread, except
// WantsPathsBelow and FileWanted: a scan that reads ahead (ScanThreads.h) asks them on
// the threads that read folders, several at the same time.
class TScanSink {
  public:
    virtual ~TScanSink() = default;
    // Every entry the scan lists, and every folder it went into or tried to, once, when
    // the scan is done with it: every subtree before its folder (depth-first post-order),
    // entries in the order the file system delivers them, the top folder last.
    virtual void Hear(const TScanRecord& Record) = 0;
    // False when the sink wants nothing from below Folder (given with its final
    // delimiter): the scan then neither reads that folder nor hands on anything from
    // below it; the folder itself is still heard. Asked of the top folder too.
    virtual bool WantsPathsBelow(const std::string& /*Folder*/) const { return true; }
    // True when the sink wants to know of the folders the scan reads whether they directly
    // hold a file it wants (FileWanted); a scan then looks at their files.
    virtual bool LooksAtFiles() const { return false; }
    // True when Name, a file (a regular file, or a link to one) of the folder being read,
    // is one the sink wants. Asked only until it has said yes once in a folder.
    virtual bool FileWanted(std::string_view /*Name*/) const { return false; }
};

// What a walk goes into and what it lists.
enum class TWalkDepth { TopLevelOnly, Recursive };
enum class TWalkEntries { Every, DirectoriesOnly };

struct TWalkOptions {
    TWalkDepth Depth = TWalkDepth::Recursive;
    TWalkEntries Entries = TWalkEntries::DirectoriesOnly;
    std::string Extension{};  // only entries with this extension (its dot included); empty: any
    std::string FileName{};   // only entries of this name; empty: any
};

// Walks the folder Path, handing Sink a record of every entry as Sink's Hear says, using
// the file-search layer in force; folders are read on as many threads as ScanThreads()
// says, and the records are the same for any number. Observer, when given, is told of every folder
// entered and may stop the walk; a stopped walk hands on nothing more, the top folder included. A
// path that names no folder hands on nothing.
void WalkDirectory(const std::string& Path, const TWalkOptions& Options, TScanSink& Sink,
                   TScanObserver* Observer = nullptr);

// The choices of ScanDirectory, by name.
constexpr bool KRecursive = true;           // every folder at any depth
constexpr bool KTopLevelOnly = false;       // only the folder's own entries
constexpr bool KDirectoriesOnly = true;     // only folders are listed
constexpr bool KEveryEntry = false;         // files too
constexpr const char KAnyExtension[] = "";  // no restriction by extension
constexpr const char KAnyName[] = "";       // no restriction by name

// Appends to List the paths of the entries of the folder Path: every subtree before
// its folder (depth-first post-order), entries in the order the file system delivers
// them, each path the folder plus one delimiter plus the entry's name. Empty
// Extension or FileName mean no restriction. What cannot be read contributes nothing.
// It is the walk above, appending the entries it lists. Observer, when given, is told of
// every folder read and may stop the scan.
void ScanDirectory(const std::string& Path, bool Recursive, TStringList* List,
                   const std::string& Extension, const std::string& FileName, bool DirectoriesOnly,
                   TScanObserver* Observer = nullptr);
