#pragma once

#include <QPlainTextEdit>

// The list of found folders. It copies the selection exactly as shown: QPlainTextEdit's
// own copy turns a no-break space into a plain space, and then the copied path names
// no folder. Screen readers read it through the program's bounded text interface
// (ListAccessible.h).
class TResultMemo : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit TResultMemo(QWidget* Parent = nullptr);

  protected:
    QMimeData* createMimeDataFromSelection() const override;
};
