#include "Unit1.h"

#include <QScreen>

#include "Anchors.h"
#include "Application.h"
#include "FileSearch.h"
#include "FilterText.h"
#include "ScanCommand.h"
#include "TextBoundary.h"
#include "TransparentPicture.h"

TMainForm* MainForm = nullptr;

namespace {

// Keeps a control disabled for its lifetime, also when an exception passes.
class TDisabledWhileAlive {
  public:
    explicit TDisabledWhileAlive(QWidget* Control) : FControl(Control) {
        FControl->setEnabled(false);
    }
    ~TDisabledWhileAlive() { FControl->setEnabled(true); }
    TDisabledWhileAlive(const TDisabledWhileAlive&) = delete;
    TDisabledWhileAlive& operator=(const TDisabledWhileAlive&) = delete;

  private:
    QWidget* FControl;
};

}  // namespace

TMainForm::TMainForm(QWidget* Parent) : THeadShakeForm(Parent), Timer(new QTimer(this)) {
    setupUi(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(3000);
    ApplyTransparency(this);
    AttachAnchors(this);
    // The window opens centred on its screen.
    if (const QScreen* Screen = screen())
        move(Screen->availableGeometry().center() - rect().center());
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
    ScanResultMemo->setPlainText(ListFromText(Results.Lines));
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
