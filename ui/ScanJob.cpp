#include "ScanJob.h"

#include <QCoreApplication>
#include <QThread>

#include "FolderKey.h"
#include "FormFolders.h"
#include "LineForms.h"
#include "ListDocument.h"
#include "ScanCommand.h"
#include "TextBoundary.h"

TScanJob::TScanJob(std::string Folder, TScanOptions Options, TPathInUse PathInUse,
                   std::function<void()> Finished, bool FoldPlatforms)
    : FFolder(std::move(Folder)),
      FOptions(std::move(Options)),
      FPathInUse(std::move(PathInUse)),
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
        if (!Line.empty()) Results.Line.Room(Line.size()).append(Line);
        Results.LineLength = Entries.LineLength;
    }
    // The records stay for the line's other forms, which are written when asked for: held
    // as bytes, they cost less than the folders written out.
    FOutcome.Records = Results.Folders;
    // Each text goes a piece at a time as its next form is built where it can: with a
    // million folders every one of them is tens of megabytes. The line comes first, as
    // what it holds twice marks the list.
    const TListMarks Marks = MakeLine(Results);
    if (StopRequested()) return;
    FOutcome.Lines = BuildListDocument(
        std::move(Results.Folders), [this] { return StopRequested(); },
        Marks.Empty() ? TFolderMarks()
                      : [&Marks](const TFolderRecord& Folder) { return Marks.Of(Folder.Path); });
    if (!FOutcome.Lines) return;
    // The window's thread takes the document over.
    FOutcome.Lines->moveToThread(QCoreApplication::instance()->thread());
}

TListMarks::TListMarks(const TMacroValues& Values) : FValues(Values) {}

void TListMarks::AlreadyThere(std::string_view Folder) {
    FAlready.insert(FolderKey(Folder, FValues, NativePathRules()));
}

void TListMarks::Hides(std::string_view Folder, std::string_view Unit) {
    std::string& Units = FHides[FolderKey(Folder, FValues, NativePathRules())];
    if (!Units.empty()) Units += ", ";
    Units += Unit;
}

std::string TListMarks::Of(std::string_view Folder) const {
    const std::string Key = FolderKey(Folder, FValues, NativePathRules());
    std::string Mark;
    if (FAlready.count(Key) != 0) Mark += "  [уже в пути среды: в строку не добавлена]";
    if (const auto Found = FHides.find(Key); Found != FHides.end())
        Mark +=
            "  [модули есть и в папках дальше по строке, берутся отсюда: " + Found->second + "]";
    return Mark;
}

TListMarks TScanJob::MakeLine(TScanResults& Results) {
    TListMarks Marks(FPathInUse.Values());
    const TBuildLine Build{{}, {}, FOptions.Prefix, FFolder};
    const TPathRules Rules = NativePathRules();
    if (!FPathInUse.Given() && FOptions.Masks.empty()) {
        // The line alone, converted and counted a piece at a time: it is never held whole
        // in UTF-8 and in UTF-16 at once.
        FOutcome.LineLength = Results.LineLength;
        TUnresolvedMacros Unresolved;
        std::size_t Length = 0;
        while (!Results.Line.Empty()) {
            const std::string Piece = Results.Line.TakeFront();
            Length += LengthAsBuilt(Piece, Build, FPathInUse.Values(), Rules, Unresolved);
            FOutcome.Line += FromText(Piece);
        }
        FOutcome.Count = CountOfPath(Length, Length, Rules, std::move(Unresolved));
        return Marks;
    }
    const TMergedLine Merged =
        MergedLine(FPathInUse, Results.Line.TakeWhole(), FOptions.Prefix, FFolder);
    FOutcome.AlreadyThere = Merged.AlreadyThere.size();
    for (const std::string& Entry : Merged.AlreadyThere)
        Marks.AlreadyThere(EntryFolder(Entry, FOptions.Prefix, FFolder, FPathInUse.Values()));
    FOutcome.Missing = FPathInUse.MissingEntries();
    FOutcome.Count =
        CountBuildCommand({{}, Merged.Line, FOptions.Prefix, FFolder}, FPathInUse.Values(), Rules);
    if (!FOptions.Masks.empty()) {
        std::vector<TFolderFiles> Folders;
        for (std::string& Folder :
             LineFolders(Merged.Line, FOptions.Prefix, FFolder, FPathInUse.Values())) {
            if (StopRequested()) return Marks;
            std::vector<std::string> Files = FolderFileNames(Folder);
            Folders.push_back({std::move(Folder), std::move(Files)});
        }
        FOutcome.UnitsTwice = UnitsFoundTwice(Folders, TFileMasks(FOptions.Masks), Rules);
        for (const TUnitFoundTwice& Unit : FOutcome.UnitsTwice) Marks.Hides(Unit.Taken, Unit.Unit);
    }
    FOutcome.Line = FromText(Merged.Line);
    FOutcome.LineLength = static_cast<std::size_t>(FOutcome.Line.size());
    return Marks;
}
