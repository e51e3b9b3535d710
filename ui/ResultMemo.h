#pragma once

#include <QPlainTextEdit>

// The list of found folders. It copies the selection exactly as shown: QPlainTextEdit's
// own copy turns a no-break space into a plain space, and then the copied path names
// no folder.
class TResultMemo : public QPlainTextEdit {
    Q_OBJECT

  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    QMimeData* createMimeDataFromSelection() const override;
};
