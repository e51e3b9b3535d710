#include "LineEditAccessible.h"

#include <QLineEdit>
#include <QTextLayout>

#include "TextAccessible.h"

namespace {

// A QLineEdit as the accessible text interface sees it.
class TLineEditAdapter : public TTextAdapter {
  public:
    explicit TLineEditAdapter(QLineEdit* Edit) : FEdit(Edit) {}

    qsizetype Length() const override { return FEdit->text().size(); }
    QString Piece(qsizetype From, qsizetype To) const override {
        return FEdit->text().mid(From, To - From);
    }
    qsizetype Caret() const override { return FEdit->cursorPosition(); }
    std::pair<qsizetype, qsizetype> Selection() const override {
        if (!FEdit->hasSelectedText()) return {0, 0};
        return {FEdit->selectionStart(), FEdit->selectionEnd()};
    }
    void MoveCaret(qsizetype Caret, qsizetype Anchor) override {
        if (Caret == Anchor)
            FEdit->setCursorPosition(static_cast<int>(Caret));
        else
            FEdit->setSelection(static_cast<int>(Anchor), static_cast<int>(Caret - Anchor));
    }
    bool ReadOnly() const override { return FEdit->isReadOnly(); }
    bool Secret() const override { return FEdit->echoMode() != QLineEdit::Normal; }
    // Selected and typed over, as the user would: one undo step, through the validator.
    void Replace(qsizetype From, qsizetype To, const QString& With) override {
        FEdit->setSelection(static_cast<int>(From), static_cast<int>(To - From));
        FEdit->insert(With);
    }

    // Measured from the caret, whose place the edit gives to input methods, over the text
    // shown in the edit's font.
    QRect CharacterBox(qsizetype At) const override {
        const QString Shown = FEdit->displayText();
        if (At < 0 || At >= Shown.size()) return {};
        QTextLayout Layout(Shown, FEdit->font());
        Layout.beginLayout();
        const QTextLine Line = Layout.createLine();
        Layout.endLayout();
        const QRect Caret = FEdit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const qreal CaretX = Caret.left() + Caret.width() / 2;
        const qreal Shift = CaretX - Line.cursorToX(FEdit->cursorPosition());
        const int Position = static_cast<int>(At);
        const int Left = qRound(Line.cursorToX(Position) + Shift);
        const int Right = qRound(Line.cursorToX(Layout.nextCursorPosition(Position)) + Shift);
        return QRect(Left, Caret.top(), std::max(1, Right - Left), Caret.height());
    }
    qsizetype OffsetAt(const QPoint& InControl) const override {
        return FEdit->cursorPositionAt(InControl);
    }

  private:
    QLineEdit* FEdit;
};

}  // namespace

void InstallLineEditAccessibility() {
    InstallTextAccessible<QLineEdit, TLineEditAdapter>();
}
