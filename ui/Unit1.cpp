#include "Unit1.h"

#include <QPointer>

#include "Anchors.h"
#include "Application.h"
#include "FileSearch.h"
#include "FilterText.h"
#include "ScanCommand.h"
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

}  // namespace

TMainForm::TMainForm(QWidget* Parent) : THeadShakeForm(Parent), Timer(new QTimer(this)) {
    setupUi(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(3000);
    // A coarse timer may fire up to 5% early or late; the notice stays 3000 ms.
    Timer->setTimerType(Qt::PreciseTimer);
    ApplyTransparency(this);
    AttachAnchors(this);
    // The window opens centred on its screen.
    CentreOnScreen(this);
    connect(ScanButton, &QPushButton::clicked, this, GuardedHandler([this] { ScanButtonClick(); }));
    connect(Timer, &QTimer::timeout, this, GuardedHandler([this] { TimerTimer(Timer); }));
}

void TMainForm::ScanButtonClick() {
    const std::string Folder = ToText(FolderEdit->text());
    if (!CheckFolder(Folder)) {
        TDisabledWhileAlive Disabled(ScanButton);
        Shake();
        return;
    }
    const TScanResults Results = RunScanCommand(Folder, ToText(FilterEdit->text()));
    TypeLibEdit->setText(FromText(Results.Line));
    // As the platform's edit does after its text is set: the start shows, caret first.
    TypeLibEdit->home(false);
    ScanResultMemo->setPlainText(FromText(Results.Lines));
}

bool TMainForm::CheckFolder(const std::string& Folder) {
    const bool Exists = DirectoryExists(Folder);
    if (!Exists) {
        ErrorLabel->setVisible(true);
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
