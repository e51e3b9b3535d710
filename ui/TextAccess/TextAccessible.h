#pragma once

#include <QAccessibleWidget>
#include <QRect>
#include <QString>
#include <memory>

// The accessible text interface of every text control of the program: the folder and
// filter fields (QLineEdit), the library path line (TLongLineEdit) and the result list.
// The rules live here, the same for all of them:
// - state: editable or read-only, never both;
// - offsets out of range are clamped into the text the same way everywhere;
// - editing actions (insert, delete, replace, setting the value) are refused on a
//   read-only control and are otherwise one edit, undone by one undo;
// - every look-up answers from the KReadReach characters on either side of its offset
//   (TextItems.h), so no answer holds more than 2 * KReadReach characters, and a text of
//   millions answers as fast as a short one: the "whole text" and a "line" of the library
//   path line are the 2,048 characters around the offset;
// - the text events a change sends carry at most KEventReach characters of each text.
// What differs between the controls is behind a TTextAdapter, one per kind of control.

constexpr qsizetype KReadReach = 1024;
constexpr qsizetype KEventReach = 2 * KReadReach;

// What the interface needs of a control. Positions are UTF-16 offsets into its text.
class TTextAdapter {
  public:
    virtual ~TTextAdapter() = default;
    virtual qsizetype Length() const = 0;
    // The text of [From, To); the interface asks within 0..Length() only.
    virtual QString Piece(qsizetype From, qsizetype To) const = 0;
    virtual qsizetype Caret() const = 0;
    // Empty (Start == End) without a selection.
    virtual std::pair<qsizetype, qsizetype> Selection() const = 0;
    // The caret at Caret, the selection from Anchor to it (none when both are equal).
    virtual void MoveCaret(qsizetype Caret, qsizetype Anchor) = 0;
    virtual bool ReadOnly() const = 0;
    // Text that is not to be read out (a password): the interface offers none of it.
    virtual bool Secret() const { return false; }
    virtual bool MultiLine() const { return false; }
    // Replaces [From, To) as the user's own edit, undone in one step. Never called on a
    // read-only control.
    virtual void Replace(qsizetype From, qsizetype To, const QString& With) = 0;
    // The box of the character at At in the control's coordinates; empty where the
    // control shows none.
    virtual QRect CharacterBox(qsizetype At) const = 0;
    virtual qsizetype OffsetAt(const QPoint& InControl) const = 0;
};

class TTextAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
  public:
    TTextAccessible(QWidget* Control, std::unique_ptr<TTextAdapter> Adapter);

    QString text(QAccessible::Text Kind) const override;
    void setText(QAccessible::Text Kind, const QString& Text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType Type) override;

    // ---- text interface
    void selection(int Index, int* Start, int* End) const override;
    int selectionCount() const override;
    void addSelection(int Start, int End) override;
    void removeSelection(int Index) override;
    void setSelection(int Index, int Start, int End) override;
    int cursorPosition() const override;
    void setCursorPosition(int Position) override;
    QString text(int Start, int End) const override;
    int characterCount() const override;
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                             int* End) const override;
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                            int* End) const override;
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                         int* End) const override;
    QRect characterRect(int Offset) const override;
    int offsetAtPoint(const QPoint& Point) const override;
    void scrollToSubstring(int StartIndex, int EndIndex) override;
    QString attributes(int Offset, int* Start, int* End) const override;

    // ---- editable text interface
    void deleteText(int Start, int End) override;
    void insertText(int Offset, const QString& Text) override;
    void replaceText(int Start, int End, const QString& Text) override;

  private:
    qsizetype Size() const;
    QString LookUp(int Offset, QAccessible::TextBoundaryType Type, int Place, int* Start,
                   int* End) const;
    void Edit(int Start, int End, const QString& With);

    std::unique_ptr<TTextAdapter> FAdapter;
};

// The events a text control sends as it changes, so that screen readers follow; each
// text in them is cut to its first KEventReach characters. Reset: the whole text was
// replaced.
void SendTextChange(QObject* Control, qsizetype From, QStringView Removed, QStringView Inserted,
                    bool Reset = false);
void SendCaretMove(QObject* Control, qsizetype Caret);
void SendSelectionChange(QObject* Control, qsizetype Start, qsizetype End, qsizetype Caret);
void SendReadOnlyChange(QObject* Control);

// Serves every control of class TControl (and of the classes built on it) through
// TTextAccessible with an adapter of TAdapter; installing it more than once installs it
// once.
template <class TControl, class TAdapter>
QAccessibleInterface* TextAccessibleFactory(const QString& ClassName, QObject* Object) {
    if (ClassName != QLatin1String(TControl::staticMetaObject.className()) || !Object ||
        !Object->isWidgetType())
        return nullptr;
    auto* Control = static_cast<TControl*>(Object);
    return new TTextAccessible(Control, std::make_unique<TAdapter>(Control));
}

template <class TControl, class TAdapter>
void InstallTextAccessible() {
    static const bool Installed = [] {
        QAccessible::installFactory(&TextAccessibleFactory<TControl, TAdapter>);
        return true;
    }();
    (void)Installed;
}
