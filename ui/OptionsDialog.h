#pragma once

#include <QDialog>

#include "WindowOptions.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QDialogButtonBox;

// The options dialog: only folders that hold files matching the masks, the prefix that
// takes the typed folder's place in the line, and platform folders folded. OK keeps the choices
// only when they can be used; otherwise the dialog says why in red, the field at fault takes the
// focus and carries the reason as its accessible description, so a screen reader reads it there.
class TOptionsDialog final : public QDialog {
    Q_OBJECT

  public:
    TOptionsDialog(const TWindowOptions& Options, QWidget* Parent = nullptr);

    // The choices as they stand in the dialog.
    TWindowOptions Options() const;

    QCheckBox* OnlyWithFilesBox;
    QLineEdit* MasksEdit;
    QLineEdit* PrefixEdit;
    QCheckBox* FoldPlatformsBox;
    QLabel* FaultLabel;  // why OK was refused; hidden until it is
    QDialogButtonBox* Buttons;

    void accept() override;

  private:
    // Why the choices cannot be used, and the field at fault; an empty text when they can.
    QString Fault(QLineEdit*& AtFault) const;
    void ShowFault(const QString& Reason, QLineEdit* AtFault);
    void ClearFault();

    QString FMasksHint;
    QString FPrefixHint;
};
