#pragma once

#include <QTimer>
#include <memory>
#include <string>

#include "StringList.h"
#include "TamoHeadShakeForm.h"
#include "WindowOptions.h"
#include "ui_Unit1.h"

class TCopyAsMenu;
class TLengthDisplay;

// The main window: folder and filter fields, the Scan button, the two results, the
// hints and the notice that a missing folder raises.
class TMainForm : public THeadShakeForm, public Ui::TMainForm {
    Q_OBJECT

  public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    // The notice timer; there is no such control in the form description.
    QTimer* Timer;
    // What the last scan came to, for screen readers, in one announcement: its end, the
    // line's length and any warning, and the folders it could not read. Spoken after
    // every scan that showed its progress or has a warning or an unread folder to tell
    // of; hidden while none has.
    QLabel* ScanStatus;

    void ScanButtonClick();
    // Opens the options dialog; what it keeps applies from the next scan on.
    void OptionsButtonClick();
    const TWindowOptions& Options() const { return FOptions; }
    void TimerTimer(QObject* Sender);
    // True when Folder names an existing folder; otherwise shows the notice.
    bool CheckFolder(const std::string& Folder);
    static bool PathPassesFilter(const TStringList& FilterList, const std::string& Path);

    // True while a scan runs; the button then stops it.
    bool Scanning() const { return FScan != nullptr; }

  signals:
    // A scan has ended: done, stopped or failed; the window is ready for the next one.
    void ScanEnded();

  protected:
    void closeEvent(QCloseEvent* Event) override;

  private:
    struct TRunningScan;

    void StartScan(const std::string& Folder, const std::string& FilterText);
    void StopScan();
    void ScanFinished(unsigned ScanNumber);
    void ShowOptionsState();

    std::unique_ptr<TRunningScan> FScan;
    unsigned FScanCount = 0;
    class QShortcut* FStopKey;
    TWindowOptions FOptions;
    TLengthDisplay* FLength;

  public:
    // "Копировать как" in the line's context menu.
    TCopyAsMenu* CopyAs;
};

// The one main window of the program.
extern TMainForm* MainForm;
