#include "Unit1.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QShortcut>

#include "Anchors.h"
#include "Application.h"
#include "CopyAsMenu.h"
#include "FileSearch.h"
#include "FilterText.h"
#include "FolderDrop.h"
#include "FolderNotices.h"
#include "FormAccessible.h"
#include "LengthDisplay.h"
#include "LibraryNotices.h"
#include "LineEditWords.h"
#include "ListDocument.h"
#include "OptionsDialog.h"
#include "ScanJob.h"
#include "ScanProgress.h"
#include "ShortenedLabel.h"
#include "TextBoundary.h"
#include "TransparentPicture.h"
#include "WindowPlacement.h"

TMainForm* MainForm = nullptr;

namespace {

// Keeps a control disabled for its lifetime, also when an exception passes. Disabling
// the focused control sends the focus on to the next one; the focus comes back with the
// control, so a second key press goes where the first one went.
class TDisabledWhileAlive {
  public:
    explicit TDisabledWhileAlive(QWidget* Control)
        : FControl(Control), FFocus(Control->window()->focusWidget()) {
        FControl->setEnabled(false);
    }
    ~TDisabledWhileAlive() {
        FControl->setEnabled(true);
        if (FFocus && FFocus->isEnabled() && FControl->window()->focusWidget() != FFocus)
            FFocus->setFocus(Qt::OtherFocusReason);
    }
    TDisabledWhileAlive(const TDisabledWhileAlive&) = delete;
    TDisabledWhileAlive& operator=(const TDisabledWhileAlive&) = delete;

  private:
    QWidget* FControl;
    QPointer<QWidget> FFocus;
};

// Gives a button another caption for its lifetime.
class TCaptionWhileAlive {
  public:
    TCaptionWhileAlive(QAbstractButton* Button, const QString& Caption)
        : FButton(Button), FPrevious(Button->text()) {
        FButton->setText(Caption);
    }
    ~TCaptionWhileAlive() { FButton->setText(FPrevious); }
    TCaptionWhileAlive(const TCaptionWhileAlive&) = delete;
    TCaptionWhileAlive& operator=(const TCaptionWhileAlive&) = delete;

  private:
    QAbstractButton* FButton;
    QString FPrevious;
};

// Keeps a shortcut enabled for its lifetime.
class TShortcutWhileAlive {
  public:
    explicit TShortcutWhileAlive(QShortcut* Shortcut) : FShortcut(Shortcut) {
        FShortcut->setEnabled(true);
    }
    ~TShortcutWhileAlive() { FShortcut->setEnabled(false); }
    TShortcutWhileAlive(const TShortcutWhileAlive&) = delete;
    TShortcutWhileAlive& operator=(const TShortcutWhileAlive&) = delete;

  private:
    QShortcut* FShortcut;
};

}  // namespace

// A scan on its way and what the window shows meanwhile; all of it is undone when it
// goes, its thread stopped and joined first.
struct TMainForm::TRunningScan {
    TRunningScan(TMainForm* Form, unsigned ScanNumber, std::string ScannedFolder,
                 TScanOptions Options, TPathInUse PathInUse, bool FoldPlatforms)
        : Number(ScanNumber),
          Folder(ScannedFolder),
          Prefix(Options.Prefix),
          Values(PathInUse.Values()),
          Rules(Options.Rules),
          Fold(FoldPlatforms),
          Caption(Form->ScanButton, QString::fromUtf8("Остановить")),
          StopKey(Form->FStopKey),
          Job(
              std::move(ScannedFolder), std::move(Options), std::move(PathInUse),
              [Form, ScanNumber] {
                  // Called on the scan's thread: the window takes the end up on its own.
                  QMetaObject::invokeMethod(
                      Form,
                      [Form, ScanNumber] {
                          GuardedHandler([&] { Form->ScanFinished(ScanNumber); })();
                      },
                      Qt::QueuedConnection);
              },
              FoldPlatforms),
          Progress(Form->ScanResultMemo, [this] { return Job.Progress(); }) {}

    const unsigned Number;  // tells a late end of a scan closed early from the current one
    const std::string Folder;
    const std::string Prefix;
    const TMacroValues Values;  // the path in use's, for counting an edited line
    const TPathRules Rules;
    const bool Fold;
    TCaptionWhileAlive Caption;
    TShortcutWhileAlive StopKey;
    TScanJob Job;
    TScanProgress Progress;
};

TMainForm::TMainForm(QWidget* Parent)
    : THeadShakeForm(Parent), Timer(new QTimer(this)), FStopKey(new QShortcut(this)) {
    // Before the controls exist: screen readers meet them with these interfaces (the
    // line edits' own the application installs, for Qt's dialogs too).
    InstallFormAccessibility();
    setupUi(this);
    // The folder and filter fields step and select by path words, as the line does.
    UsePathWordsIn(this);
    // The scan's outcome, for screen readers only: it has no size, and shows when a scan
    // that showed its progress ends.
    ScanStatus = new QLabel(this);
    ScanStatus->setObjectName("ScanStatus");
    ScanStatus->setGeometry(0, 0, 0, 0);
    ScanStatus->hide();
    Timer->setObjectName("Timer");
    Timer->setInterval(3000);
    // A coarse timer may fire up to 5% early or late; the notice stays 3000 ms.
    Timer->setTimerType(Qt::PreciseTimer);
    ApplyTransparency(this);
    AttachAnchors(this);
    // The window opens centred on its screen.
    CentreOnScreen(this);
    // A folder dragged from Explorer or a file manager names the folder to scan.
    AcceptFolderDrops(FolderEdit);
    connect(ScanButton, &QPushButton::clicked, this, GuardedHandler([this] { ScanButtonClick(); }));
    connect(OptionsButton, &QPushButton::clicked, this,
            GuardedHandler([this] { OptionsButtonClick(); }));
    FLength = new TLengthDisplay(TypeLibEdit, LengthLabel, LengthWarning);
    CopyAs = new TCopyAsMenu(TypeLibEdit, [](QWidget* Parent) {
        return QDir::toNativeSeparators(QFileDialog::getExistingDirectory(
            Parent, QString::fromUtf8("Папка, от которой считать пути")));
    });
    ShowOptionsState();
    connect(Timer, &QTimer::timeout, this, GuardedHandler([this] { TimerTimer(Timer); }));
    // Esc stops a scan from anywhere in the window, and only while one runs.
    FStopKey->setKey(QKeySequence(Qt::Key_Escape));
    FStopKey->setContext(Qt::WindowShortcut);
    FStopKey->setEnabled(false);
    connect(FStopKey, &QShortcut::activated, this, GuardedHandler([this] { StopScan(); }));
}

TMainForm::~TMainForm() {
    // The scan's thread ends before the window it reports to.
    FScan.reset();
}

void TMainForm::ScanButtonClick() {
    // While a scan runs, the button reads Stop.
    if (FScan) {
        StopScan();
        return;
    }
    const std::string Folder = TypedFolder(ToText(FolderEdit->text()));
    if (!CheckFolder(Folder)) {
        TDisabledWhileAlive Disabled(ScanButton);
        Shake();
        return;
    }
    StartScan(Folder, ToText(FilterEdit->text()));
}

void TMainForm::StartScan(const std::string& Folder, const std::string& FilterText) {
    ScanStatus->hide();
    TScanOptions Options;
    Options.Filter = FilterText;
    Options.Masks = FOptions.MasksInUse();
    Options.Prefix = FOptions.Prefix;
    FScan = std::make_unique<TRunningScan>(this, ++FScanCount, Folder, std::move(Options),
                                           FOptions.PathInUseForScan(), FOptions.FoldPlatforms);
}

void TMainForm::OptionsButtonClick() {
    // Window-modal and not waited for: the window's events, and a running scan's end,
    // go on meanwhile.
    auto* Dialog = new TOptionsDialog(FOptions, this);
    Dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(Dialog, &QDialog::accepted, this, GuardedHandler([this, Dialog] {
                FOptions = Dialog->Options();
                ShowOptionsState();
            }));
    Dialog->open();
}

void TMainForm::ShowOptionsState() {
    // One line for each option that is on.
    const QString Summary = OptionsSummary(FOptions);
    ShowShortened(OptionsState, Summary.split(KOptionsApart, Qt::SkipEmptyParts), Summary);
}

void TMainForm::StopScan() {
    if (FScan) FScan->Job.Stop();
}

void TMainForm::ScanFinished(unsigned ScanNumber) {
    if (!FScan || FScan->Number != ScanNumber) return;
    TScanJob::TOutcome Outcome = FScan->Job.TakeOutcome();
    const bool ProgressShown = FScan->Progress.Shown();
    const std::string Folder = FScan->Folder;
    const std::string Prefix = FScan->Prefix;
    TMacroValues Values = FScan->Values;
    TEntryOptions Entries;
    Entries.Prefix = FScan->Prefix;
    Entries.Rules = FScan->Rules;
    Entries.FoldPlatforms = FScan->Fold;
    // The window is ready for the next scan before the results go in, also on failure.
    FScan.reset();
    if (Outcome.Error) {
        emit ScanEnded();
        std::rethrow_exception(Outcome.Error);
    }
    if (Outcome.Stopped) {
        // A scan long enough to show its progress tells how it ended.
        if (ProgressShown) {
            ScanStatus->setText(QString::fromUtf8("Сканирование остановлено."));
            Announce(ScanStatus);
        }
        emit ScanEnded();
        return;
    }
    CopyAs->SetScan(std::move(Outcome.Records), Folder, std::move(Entries));
    TypeLibEdit->setText(Outcome.Line);
    // As the platform's edit does after its text is set: the start shows, caret first.
    TypeLibEdit->home(false);
    FLength->ShowScan(Outcome.LineLength, Outcome.Count, {Prefix, Folder, std::move(Values)});
    ShowListDocument(ScanResultMemo, std::move(Outcome.Lines));
    QStringList Notices;
    const QString Unread =
        UnreadNotice(Outcome.NotRead, Outcome.FirstReason, Outcome.NotReadListed != 0);
    if (!Unread.isEmpty()) Notices << Unread;
    Notices << LibraryNotices(Outcome.AlreadyThere, Outcome.Missing,
                              Outcome.Count.Unresolved.Names(), Outcome.UnitsTwice);
    const QString Noticed = Notices.join(QStringLiteral(". "));
    ShowShortened(UnreadLabel, Notices, Noticed);
    // One announcement says it all, so that no part cuts another off: a scan long enough
    // to show its progress tells how it ended; a short one speaks only when there is
    // something to heed. The list filling in is silent.
    if (ProgressShown || !LengthWarning->isHidden() || !Noticed.isEmpty()) {
        QString Said =
            QString::fromUtf8("Сканирование завершено. Папок в списке: %1.")
                .arg(QLocale(QLocale::Russian).toString(static_cast<qulonglong>(Outcome.Folders)));
        Said += ' ' + FLength->Spoken();
        if (!Noticed.isEmpty()) Said += ' ' + Noticed + '.';
        ScanStatus->setText(Said);
        Announce(ScanStatus);
    }
    emit ScanEnded();
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    // Closing stops a running scan and waits for its thread.
    if (FScan) {
        FScan.reset();
        emit ScanEnded();
    }
    THeadShakeForm::closeEvent(Event);
}

bool TMainForm::CheckFolder(const std::string& Folder) {
    const bool Exists = DirectoryExists(Folder);
    if (!Exists) {
        Announce(ErrorLabel);
        // A running timer keeps its period: the notice goes 3 s after the first failure.
        if (!Timer->isActive()) Timer->start();
    }
    return Exists;
}

bool TMainForm::PathPassesFilter(const TStringList& FilterList, const std::string& Path) {
    return PassesExclusions(FilterList, Path);
}

void TMainForm::TimerTimer(QObject* Sender) {
    ErrorLabel->setVisible(false);
    if (auto* Ticking = qobject_cast<QTimer*>(Sender)) Ticking->stop();
}
