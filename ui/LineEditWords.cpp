#include "LineEditWords.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "LineEditLayout.h"
#include "PathWords.h"
#include "TripleClick.h"

namespace {

// Listens to one edit's keys and clicks, before the edit does.
class TLineEditWords : public QObject {
  public:
    explicit TLineEditWords(QLineEdit* Edit) : QObject(Edit), FEdit(Edit) {
        setObjectName(QStringLiteral("PathWords"));
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched != FEdit) return false;
        switch (Event->type()) {
            case QEvent::KeyPress:
                return Key(static_cast<QKeyEvent*>(Event));
            case QEvent::MouseButtonDblClick:
                return DoubleClick(static_cast<QMouseEvent*>(Event));
            case QEvent::MouseButtonPress:
                return TripleClick(static_cast<QMouseEvent*>(Event));
            default:
                return false;
        }
    }

  private:
    // The end of the selection that stays while the caret moves.
    int Anchor() const {
        if (!FEdit->hasSelectedText()) return FEdit->cursorPosition();
        return FEdit->cursorPosition() == FEdit->selectionStart() ? FEdit->selectionEnd()
                                                                  : FEdit->selectionStart();
    }
    void MoveTo(qsizetype Stop, bool Mark) {
        const int To = static_cast<int>(Stop);
        const int From = Mark ? Anchor() : To;
        if (From == To)
            FEdit->setCursorPosition(To);
        else
            FEdit->setSelection(From, To - From);
    }
    // Takes the text from the caret to Stop, or the selection when there is one.
    void DeleteTo(qsizetype Stop) {
        if (FEdit->isReadOnly()) return;
        if (!FEdit->hasSelectedText()) {
            const int Caret = FEdit->cursorPosition();
            if (Stop == Caret) return;
            FEdit->setSelection(Caret, static_cast<int>(Stop) - Caret);
        }
        FEdit->del();
    }

    bool Key(QKeyEvent* Event) {
        // A password's words are not shown; the edit moves over it whole, as it does.
        if (FEdit->echoMode() != QLineEdit::Normal) return false;
        const QString Text = FEdit->text();
        const int Caret = FEdit->cursorPosition();
        if (Event->matches(QKeySequence::MoveToNextWord))
            MoveTo(NextPathWordStop(Text, Caret), false);
        else if (Event->matches(QKeySequence::MoveToPreviousWord))
            MoveTo(PreviousPathWordStop(Text, Caret), false);
        else if (Event->matches(QKeySequence::SelectNextWord))
            MoveTo(NextPathWordStop(Text, Caret), true);
        else if (Event->matches(QKeySequence::SelectPreviousWord))
            MoveTo(PreviousPathWordStop(Text, Caret), true);
        else if (Event->matches(QKeySequence::DeleteStartOfWord))
            DeleteTo(PreviousPathWordStop(Text, Caret));
        else if (Event->matches(QKeySequence::DeleteEndOfWord))
            DeleteTo(NextPathWordStop(Text, Caret));
        else
            return false;
        return true;
    }

    bool DoubleClick(QMouseEvent* Event) {
        if (Event->button() != Qt::LeftButton || FEdit->echoMode() != QLineEdit::Normal)
            return false;
        const QString Text = FEdit->text();
        if (!Text.isEmpty()) {
            const TPathRun Run =
                PathRunAt(Text, TLineEditLayout(FEdit).CharacterAt(Event->position().toPoint()));
            FEdit->setSelection(static_cast<int>(Run.Start), static_cast<int>(Run.End - Run.Start));
        }
        FTripleClick.DoubleClicked(Event->position().toPoint());
        return true;
    }

    bool TripleClick(QMouseEvent* Event) {
        if (Event->button() != Qt::LeftButton ||
            !FTripleClick.ThirdPress(Event->position().toPoint()))
            return false;
        FEdit->selectAll();
        return true;
    }

    QLineEdit* FEdit;
    TTripleClick FTripleClick;
};

}  // namespace

void UsePathWords(QLineEdit* Edit) {
    if (Edit->findChild<QObject*>(QStringLiteral("PathWords"), Qt::FindDirectChildrenOnly)) return;
    Edit->installEventFilter(new TLineEditWords(Edit));
}

void UsePathWordsIn(QWidget* Parent) {
    for (QLineEdit* Edit : Parent->findChildren<QLineEdit*>()) UsePathWords(Edit);
}
