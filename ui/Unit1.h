#pragma once

#include <QTimer>
#include <string>

#include "StringList.h"
#include "TamoHeadShakeForm.h"
#include "ui_Unit1.h"

// The main window: folder and filter fields, the Scan button, the two results, the
// hints and the notice that a missing folder raises.
class TMainForm : public THeadShakeForm, public Ui::TMainForm {
    Q_OBJECT

  public:
    explicit TMainForm(QWidget* Parent = nullptr);

    // The notice timer; there is no such control in the form description.
    QTimer* Timer;

    void ScanButtonClick();
    void TimerTimer(QObject* Sender);
    // True when Folder names an existing folder; otherwise shows the notice.
    bool CheckFolder(const std::string& Folder);
    static bool PathPassesFilter(const TStringList& FilterList, const std::string& Path);
};

// The one main window of the program.
extern TMainForm* MainForm;
