#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "FolderRecords.h"
#include "FormEntries.h"
#include "LineForms.h"

class QAction;
class QMenu;
class TLongLineEdit;

// "Копировать как" in the line's context menu: the line's folders in each form
// varnel-line writes (response files, project files, JSON), copied to the clipboard as
// varnel-line prints them for the same scan, optionally relative to a folder the user
// chooses. The menu opens with the mouse or the menu key (Shift+F10 too on Windows), and
// its items have access keys, so that the keyboard and screen readers reach them as the
// rest of it.
class TCopyAsMenu final : public QObject {
    Q_OBJECT

  public:
    // Asks the user for the folder the entries count from; an empty text when none was
    // chosen. The window asks with the platform's folder dialog.
    using TFolderChooser = std::function<QString(QWidget* Parent)>;

    TCopyAsMenu(TLongLineEdit* Line, TFolderChooser Chooser);

    // The records of the scan of Folder that the line shows, and how its entries were
    // written; no scan until the first is given.
    void SetScan(TFolderRecords Records, std::string Folder, TEntryOptions Options);
    // The form's text for the scan shown, with the folder chosen, if any.
    std::string FormText(TLineForm Form) const;
    // Who is asked for the folder (a test answers in the dialog's place).
    void SetFolderChooser(TFolderChooser Chooser) { FChooser = std::move(Chooser); }
    // The folder the entries count from; empty for none.
    const std::string& RelativeTo() const { return FRelativeTo; }

    // Adds the submenu to Menu (the line's standard context menu).
    void AddTo(QMenu* Menu);

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

  private:
    void ChooseFolder(QAction* Choice);

    TLongLineEdit* const FLine;
    TFolderChooser FChooser;
    bool FScanned = false;
    TFolderRecords FRecords;
    std::string FFolder;
    TEntryOptions FOptions;
    std::string FRelativeTo;
};
