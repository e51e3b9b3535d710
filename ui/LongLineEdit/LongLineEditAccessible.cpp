#include "LongLineEditAccessible.h"

#include <QAccessibleWidget>
#include <algorithm>

#include "LongLineEdit.h"
#include "TextItems.h"

namespace {

class TLongLineEditAccessible : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
  public:
    explicit TLongLineEditAccessible(TLongLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    TLongLineEdit* edit() const { return static_cast<TLongLineEdit*>(widget()); }
    TLineControl& control() const { return edit()->control(); }

    // The name comes from the label whose buddy the edit is; the value is the text.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return edit()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (!edit()->isReadOnly()) edit()->setText(text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (edit()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.selectableText = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // ---- text interface
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !control().hasSelectedText()) return;
        *start = static_cast<int>(control().selectionStart());
        *end = static_cast<int>(control().selectionEnd());
    }
    int selectionCount() const override { return control().hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) control().deselect();
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) control().setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { control().setCursorPosition(position); }

    QString text(int start, int end) const override {
        const qsizetype n = control().size();
        const qsizetype from = std::clamp<qsizetype>(start, 0, n);
        const qsizetype to = std::clamp<qsizetype>(end < 0 ? n : end, from, n);
        return control().text().mid(from, to - from);
    }
    int characterCount() const override { return static_cast<int>(control().size()); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return TextItem(control().text(), atCaret(offset), type, TItemPlace::Before, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return TextItem(control().text(), atCaret(offset), type, TItemPlace::After, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return TextItem(control().text(), atCaret(offset), type, TItemPlace::At, start, end);
    }

    // Offset -2 names the caret, as in QLineEdit's interface.
    int atCaret(int offset) const { return offset == -2 ? cursorPosition() : offset; }

    QRect characterRect(int offset) const override {
        const QRect r = edit()->characterRect(offset);
        if (r.isEmpty()) return {};
        return QRect(edit()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        control().setCursorPosition(endIndex);
        control().setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    // ---- editable text interface: ordinary edits, undone by Ctrl+Z, refused when
    // read-only.
    void deleteText(int start, int end) override { control().replace(start, end, QString()); }
    void insertText(int offset, const QString& text) override {
        control().replace(offset, offset, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        control().replace(start, end, text);
    }
};

QAccessibleInterface* LongLineEditFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TLongLineEdit") && object && object->isWidgetType())
        return new TLongLineEditAccessible(static_cast<TLongLineEdit*>(object));
    return nullptr;
}

}  // namespace

void InstallLongLineEditAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(LongLineEditFactory);
        return true;
    }();
    (void)installed;
}
