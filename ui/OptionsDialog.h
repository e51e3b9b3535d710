#pragma once

#include <QDialog>

#include "WindowOptions.h"

#include <optional>
#include <vector>

#include "IdeSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QDialogButtonBox;

// The options dialog: only folders that hold files matching the masks, the prefix that
// takes the typed folder's place in the line, the library path already in use, which the
// line follows (pasted, or on Windows read from an IDE installation's settings), and
// platform folders folded. OK keeps the choices only when they can be used; otherwise the
// dialog says why in red, the field at fault takes the focus and carries the reason as its
// accessible description, so a screen reader reads it there.
class TOptionsDialog final : public QDialog {
    Q_OBJECT

  public:
    TOptionsDialog(const TWindowOptions& Options, QWidget* Parent = nullptr);

    // The choices as they stand in the dialog.
    TWindowOptions Options() const;

    QCheckBox* OnlyWithFilesBox;
    QLineEdit* MasksEdit;
    QLineEdit* PrefixEdit;
    QLineEdit* PathInUseEdit;
    // Windows: the IDE installations found, each version and platform, and none first;
    // choosing one reads its library path into PathInUseEdit. Null elsewhere.
    QComboBox* IdeBox = nullptr;
    QCheckBox* FoldPlatformsBox;
    QLabel* FaultLabel;  // why OK was refused; hidden until it is
    QDialogButtonBox* Buttons;

    void accept() override;

  private:
    // Why the choices cannot be used, and the field at fault; an empty text when they can.
    QString Fault(QLineEdit*& AtFault) const;
    void ShowFault(const QString& Reason, QLineEdit* AtFault);
    void ClearFault();

    // Reads the library path of the installation chosen in IdeBox into the field.
    void IdeChosen(int Index);

    QString FMasksHint;
    QString FPrefixHint;
    QString FPathInUseHint;
    std::vector<TIdeChoice> FChoices;  // IdeBox's items after the first
    // The installation the field's text was read from, while it stands as read.
    std::optional<TIdeLibrary> FIde;
    QString FIdeText;
};
