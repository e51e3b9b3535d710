#include "LineEditAccessible.h"

#include <QLineEdit>

#include "LineEditLayout.h"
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

    QRect CharacterBox(qsizetype At) const override {
        return TLineEditLayout(FEdit).CharacterBox(At);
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
