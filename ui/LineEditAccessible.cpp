#include "LineEditAccessible.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QTextLayout>
#include <QValidator>

#include "TextItems.h"

namespace {

class TLineEditAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
  public:
    explicit TLineEditAccessible(QLineEdit* Edit)
        : QAccessibleWidget(Edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    // What screen readers may read: nothing of a password.
    bool readable() const { return edit()->echoMode() == QLineEdit::Normal; }

    // The name comes from the label whose buddy the edit is; the value is the text, as
    // many stars as characters for a password.
    QString text(QAccessible::Text Kind) const override {
        QString Text;
        if (Kind == QAccessible::Value) {
            if (readable())
                Text = edit()->text();
            else if (edit()->echoMode() != QLineEdit::NoEcho)
                Text = QString(edit()->text().size(), u'*');
        }
        if (Text.isEmpty()) Text = QAccessibleWidget::text(Kind);
        if (Text.isEmpty() && Kind == QAccessible::Description) Text = edit()->placeholderText();
        return Text;
    }
    void setText(QAccessible::Text Kind, const QString& Text) override {
        if (Kind != QAccessible::Value) {
            QAccessibleWidget::setText(Kind, Text);
            return;
        }
        QString Checked = Text;
        int Position = 0;
        if (const QValidator* Validator = edit()->validator();
            Validator && Validator->validate(Checked, Position) != QValidator::Acceptable)
            return;
        edit()->setText(Checked);
    }

    QAccessible::State state() const override {
        QAccessible::State State = QAccessibleWidget::state();
        State.editable = true;
        if (edit()->isReadOnly()) State.readOnly = true;
        if (edit()->echoMode() != QLineEdit::Normal) State.passwordEdit = true;
        State.selectableText = true;
        return State;
    }

    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (Type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    // ---- text interface
    void selection(int Index, int* Start, int* End) const override {
        *Start = *End = 0;
        if (Index != 0 || !edit()->hasSelectedText()) return;
        *Start = edit()->selectionStart();
        *End = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int Start, int End) override { setSelection(0, Start, End); }
    void removeSelection(int Index) override {
        if (Index == 0) edit()->deselect();
    }
    void setSelection(int Index, int Start, int End) override {
        if (Index == 0) edit()->setSelection(Start, End - Start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int Position) override { edit()->setCursorPosition(Position); }

    QString text(int Start, int End) const override {
        if (!readable() || Start > End) return {};
        return edit()->text().mid(Start, End - Start);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }

    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                             int* End) const override {
        return lookUp(Offset, Type, TItemPlace::Before, Start, End);
    }
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                            int* End) const override {
        return lookUp(Offset, Type, TItemPlace::After, Start, End);
    }
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                         int* End) const override {
        return lookUp(Offset, Type, TItemPlace::At, Start, End);
    }

    // The character's box on screen: measured from the caret, whose place the edit gives
    // to input methods, over the text shown in the edit's font.
    QRect characterRect(int Offset) const override {
        const QString Shown = edit()->displayText();
        if (Offset < 0 || Offset >= Shown.size()) return {};
        QTextLayout Layout(Shown, edit()->font());
        Layout.beginLayout();
        const QTextLine Line = Layout.createLine();
        Layout.endLayout();
        const QRect Caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const qreal CaretX = Caret.left() + Caret.width() / 2;
        const qreal Shift = CaretX - Line.cursorToX(edit()->cursorPosition());
        const int Left = qRound(Line.cursorToX(Offset) + Shift);
        const int Right = qRound(Line.cursorToX(Layout.nextCursorPosition(Offset)) + Shift);
        const QRect Box(Left, Caret.top(), std::max(1, Right - Left), Caret.height());
        return QRect(edit()->mapToGlobal(Box.topLeft()), Box.size());
    }
    int offsetAtPoint(const QPoint& Point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(Point));
    }
    void scrollToSubstring(int StartIndex, int EndIndex) override {
        edit()->setCursorPosition(EndIndex);
        edit()->setCursorPosition(StartIndex);
    }
    QString attributes(int Offset, int* Start, int* End) const override {
        // One font and colour throughout: no attributes to tell.
        *Start = *End = Offset;
        return {};
    }

    // ---- editable text interface: edits as the user makes them, undone by Ctrl+Z,
    // refused when read-only.
    void deleteText(int Start, int End) override { replaceText(Start, End, QString()); }
    void insertText(int Offset, const QString& Text) override { replaceText(Offset, Offset, Text); }
    void replaceText(int Start, int End, const QString& Text) override {
        if (edit()->isReadOnly()) return;
        const int Size = static_cast<int>(edit()->text().size());
        Start = std::clamp(Start, 0, Size);
        End = std::clamp(End, Start, Size);
        edit()->setSelection(Start, End - Start);
        edit()->insert(Text);
    }

  private:
    QString lookUp(int Offset, QAccessible::TextBoundaryType Type, TItemPlace Place, int* Start,
                   int* End) const {
        if (!readable()) {
            *Start = *End = 0;
            return {};
        }
        // Offset -2 names the caret.
        if (Offset == -2) Offset = cursorPosition();
        return TextItem(edit()->text(), Offset, Type, Place, Start, End);
    }
};

QAccessibleInterface* LineEditFactory(const QString& ClassName, QObject* Object) {
    if (ClassName == QLatin1String("QLineEdit") && Object && Object->isWidgetType())
        return new TLineEditAccessible(static_cast<QLineEdit*>(Object));
    return nullptr;
}

}  // namespace

void InstallLineEditAccessibility() {
    static const bool Installed = [] {
        QAccessible::installFactory(LineEditFactory);
        return true;
    }();
    (void)Installed;
}
