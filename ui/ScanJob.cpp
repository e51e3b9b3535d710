#include "ScanJob.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QCoreApplication>
#include <QThread>

#include "ListDocument.h"
#include "ScanCommand.h"
#include "TextBoundary.h"

namespace {

// The folder list was a million small blocks on a big tree; freed, they stay with the
// allocator and the text document would come on top of them. Hand them back first.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

TScanJob::TScanJob(std::string Folder, std::string FilterText, std::function<void()> Finished)
    : FFolder(std::move(Folder)),
      FFilterText(std::move(FilterText)),
      FFinished(std::move(Finished)),
      FThread([this] { Run(); }) {}

TScanJob::~TScanJob() {
    Stop();
    FThread.join();
}

TScanJob::TProgress TScanJob::Progress() const {
    TProgress Progress;
    Progress.Listed = FListed.load(std::memory_order_relaxed);
    {
        const std::lock_guard<std::mutex> Lock(FFolderLock);
        Progress.Folder = FCurrentFolder;
    }
    FFolderWanted.store(true, std::memory_order_relaxed);
    return Progress;
}

TScanJob::TOutcome TScanJob::TakeOutcome() {
    return std::move(FOutcome);
}

void TScanJob::FolderEntered(const std::string& Folder, std::size_t Listed) {
    FListed.store(Listed, std::memory_order_relaxed);
    if (!FFolderWanted.load(std::memory_order_relaxed)) return;
    FFolderWanted.store(false, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> Lock(FFolderLock);
    FCurrentFolder = Folder;
}

void TScanJob::Run() {
    try {
        Build();
    } catch (...) {
        FOutcome = TOutcome{};
        FOutcome.Error = std::current_exception();
    }
    if (StopRequested()) FOutcome.Stopped = true;
    FFinished();
}

void TScanJob::Build() {
    TScanResults Results;
    {
        const TStringList Folders = ListFolders(FFolder, this);
        // A stopped scan shows nothing: building its results would only delay the stop.
        if (StopRequested()) return;
        Results = BuildScanResults(Folders, FFilterText);
    }
    ReturnFreedMemory();
    // Each text goes as soon as its next form exists: with a million folders every one
    // of them is tens of megabytes.
    FOutcome.Lines = BuildListDocument(Results.Lines, [this] { return StopRequested(); });
    std::string().swap(Results.Lines);
    if (!FOutcome.Lines) return;
    FOutcome.Line = FromText(Results.Line);
    // The window's thread takes the document over.
    FOutcome.Lines->moveToThread(QCoreApplication::instance()->thread());
}
