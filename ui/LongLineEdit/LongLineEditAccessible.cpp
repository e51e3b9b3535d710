#include "LongLineEditAccessible.h"

#include "LongLineEdit.h"
#include "TextAccessible.h"

namespace {

// The long line edit as the accessible text interface sees it: its line control.
class TLongLineAdapter : public TTextAdapter {
  public:
    explicit TLongLineAdapter(TLongLineEdit* Edit) : FEdit(Edit) {}

    qsizetype Length() const override { return Control().size(); }
    QString Piece(qsizetype From, qsizetype To) const override {
        return Control().text().mid(From, To - From);
    }
    qsizetype Caret() const override { return Control().cursor(); }
    std::pair<qsizetype, qsizetype> Selection() const override {
        return {Control().selectionStart(), Control().selectionEnd()};
    }
    void MoveCaret(qsizetype Caret, qsizetype Anchor) override {
        FEdit->control().moveCaret(Caret, Anchor);
    }
    bool ReadOnly() const override { return FEdit->isReadOnly(); }
    void Replace(qsizetype From, qsizetype To, const QString& With) override {
        FEdit->control().replace(From, To, With);
    }
    QRect CharacterBox(qsizetype At) const override { return FEdit->characterRect(At); }
    qsizetype OffsetAt(const QPoint& InControl) const override {
        return FEdit->cursorPositionAt(InControl);
    }

  private:
    const TLineControl& Control() const { return FEdit->control(); }
    TLongLineEdit* FEdit;
};

}  // namespace

void InstallLongLineEditAccessibility() {
    InstallTextAccessible<TLongLineEdit, TLongLineAdapter>();
}
