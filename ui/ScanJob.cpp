#include "ScanJob.h"

#include <QCoreApplication>
#include <QThread>

#include "FormFolders.h"
#include "LineForms.h"
#include "ListDocument.h"
#include "ScanCommand.h"
#include "TextBoundary.h"

TScanJob::TScanJob(std::string Folder, TScanOptions Options, std::function<void()> Finished,
                   bool FoldPlatforms)
    : FFolder(std::move(Folder)),
      FOptions(std::move(Options)),
      FFoldPlatforms(FoldPlatforms),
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
    // The results are built as the folders are found; no list of them is held.
    TScanResults Results = RunScanCommand(FFolder, FOptions, this);
    // A stopped scan shows nothing: building its results would only delay the stop.
    if (StopRequested()) return;
    FOutcome.Folders = Results.Folders.Size();
    FOutcome.LineLength = Results.LineLength;
    FOutcome.BuildLineLength = Results.BuildLineLength;
    Results.Folders.ForEach([this](const TFolderRecord& Folder) {
        if (!Folder.NotRead) return;
        if (FOutcome.NotRead++ == 0) FOutcome.FirstReason = Folder.Reason;
        ++FOutcome.NotReadListed;
    });
    if (Results.TypedFolderNotRead && FOutcome.NotRead++ == 0)
        FOutcome.FirstReason = *Results.TypedFolderNotRead;
    if (FFoldPlatforms) {
        // The folded line in the place of the line the scan built, as varnel-line writes it.
        TEntryOptions Options;
        Options.Prefix = FOptions.Prefix;
        Options.Rules = FOptions.Rules;
        Options.FoldPlatforms = true;
        const std::vector<TFormFolder> Folders = FormFoldersOf(Results.Folders, FFolder);
        const TFormEntries Entries = MakeFormEntries(Folders, Options);
        std::string Line = WriteLineForm(TLineForm::Line, Folders, Entries).Text;
        Line.pop_back();  // the line break that ends what varnel-line prints
        Results.Line = TTextPieces();
        if (!Line.empty()) Results.Line.Append(Line);
        FOutcome.LineLength = Entries.LineLength;
        FOutcome.BuildLineLength = Entries.BuildLineLength;
    }
    // The records stay for the line's other forms, which are written when asked for: held
    // as bytes, they cost less than the folders written out.
    FOutcome.Records = Results.Folders;
    // Each text goes a piece at a time as its next form is built: with a million folders
    // every one of them is tens of megabytes.
    FOutcome.Lines =
        BuildListDocument(std::move(Results.Folders), [this] { return StopRequested(); });
    if (!FOutcome.Lines) return;
    FOutcome.Line = FromText(std::move(Results.Line));
    // The window's thread takes the document over.
    FOutcome.Lines->moveToThread(QCoreApplication::instance()->thread());
}
