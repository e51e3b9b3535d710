#pragma once

#include <QString>
#include <QTextDocument>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "BuildCommand.h"
#include "FolderRecords.h"
#include "PathInUse.h"
#include "ScanCommand.h"
#include "TamoScanDirectory.h"
#include "UnitsFoundTwice.h"

// What the list says after a scanned folder of the path in use and of units found twice.
class TListMarks {
  public:
    explicit TListMarks(const TMacroValues& Values);
    // Folder is named by the path in use already: not added to the line.
    void AlreadyThere(std::string_view Folder);
    // The compiler takes Unit from Folder, and not from the later folders holding it.
    void Hides(std::string_view Folder, std::string_view Unit);
    bool Empty() const { return FAlready.empty() && FHides.empty(); }
    // What the list says after Folder (a path as the scan found it); empty for nothing.
    std::string Of(std::string_view Folder) const;

  private:
    const TMacroValues& FValues;
    std::set<std::string> FAlready;             // by FolderKey
    std::map<std::string, std::string> FHides;  // by FolderKey: the units, by ", "
};

// One Scan command on a thread of its own, so that the window goes on serving events:
// the scan, the filter and both results, the list's text document included, are built
// there. The window polls its progress, may stop it, and takes the outcome once Finished
// has been called. Destroying the job stops the scan and waits for its thread.
class TScanJob final : private TScanCommandObserver {
  public:
    struct TProgress {
        std::size_t Listed = 0;  // folders found so far
        std::string Folder;      // the folder being read lately
    };

    struct TOutcome {
        bool Stopped = false;                  // stopped before the end: nothing to show
        std::exception_ptr Error;              // what the scan threw, if anything
        QString Line;                          // the library-path line
        std::unique_ptr<QTextDocument> Lines;  // the list, not laid out yet
        std::size_t Folders = 0;               // folders in the list
        std::size_t LineLength = 0;            // the line in UTF-16 code units
        TCommandCount Count;                   // the command a build makes of the line
        // With a path in use: the scanned folders it names already (left out of the line),
        // and its entries that name no existing folder.
        std::size_t AlreadyThere = 0;
        std::vector<std::string> Missing;
        // With masks: the units that stand in more than one folder of the line.
        std::vector<TUnitFoundTwice> UnitsTwice;
        std::size_t NotRead = 0;        // folders that could not be read (to the end)
        std::string FirstReason;        // the system's reason for the first of them
        std::size_t NotReadListed = 0;  // of them, those with a line in the list
        // The records of the listed folders, which the line's other forms are written from.
        TFolderRecords Records;
    };

    // Starts at once. The line goes after PathInUse, when given; with FoldPlatforms the
    // line is the folded one. Finished is called once, on the job's thread, as its last act.
    TScanJob(std::string Folder, TScanOptions Options, TPathInUse PathInUse,
             std::function<void()> Finished, bool FoldPlatforms = false);
    ~TScanJob() override;
    TScanJob(const TScanJob&) = delete;
    TScanJob& operator=(const TScanJob&) = delete;

    // Asks the scan to end at its next entry; the outcome is then a stopped one.
    void Stop() { FStop.store(true, std::memory_order_relaxed); }
    // What has been found so far; also asks the scan for a fresh folder name.
    TProgress Progress() const;
    // The outcome, once Finished has been called.
    TOutcome TakeOutcome();

  private:
    void Run();
    void Build();
    // The line after the path in use, its count, and what it holds twice.
    TListMarks MakeLine(TScanResults& Results);
    void FolderEntered(const std::string& Folder, std::size_t Listed) override;
    bool StopRequested() const override { return FStop.load(std::memory_order_relaxed); }

    const std::string FFolder;
    const TScanOptions FOptions;
    const TPathInUse FPathInUse;
    const bool FFoldPlatforms;
    const std::function<void()> FFinished;
    std::atomic<bool> FStop{false};
    std::atomic<std::size_t> FListed{0};
    // The folder name is copied only when the window has asked for it since the last
    // copy: a lock and a copy per folder would slow the scan for a display of 4 a second.
    mutable std::atomic<bool> FFolderWanted{true};
    mutable std::mutex FFolderLock;
    std::string FCurrentFolder;
    TOutcome FOutcome;
    std::thread FThread;  // last: starts once everything above is ready
};
