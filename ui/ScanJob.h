#pragma once

#include <QString>
#include <QTextDocument>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "FolderRecords.h"
#include "ScanCommand.h"
#include "TamoScanDirectory.h"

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
        std::size_t BuildLineLength = 0;       // the same as the build sees it
        std::size_t NotRead = 0;               // folders that could not be read (to the end)
        std::string FirstReason;               // the system's reason for the first of them
        std::size_t NotReadListed = 0;         // of them, those with a line in the list
        // The records of the listed folders, which the line's other forms are written from.
        TFolderRecords Records;
    };

    // Starts at once. Finished is called once, on the job's thread, as its last act.
    // With FoldPlatforms the line and its lengths are those of the folded line.
    TScanJob(std::string Folder, TScanOptions Options, std::function<void()> Finished,
             bool FoldPlatforms = false);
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
    void FolderEntered(const std::string& Folder, std::size_t Listed) override;
    bool StopRequested() const override { return FStop.load(std::memory_order_relaxed); }

    const std::string FFolder;
    const TScanOptions FOptions;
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
