#include "TextAccessible.h"

#include <QWidget>
#include <algorithm>

#include "TextItems.h"

namespace {

// Offset -1 names the end of the text and -2 the caret, as Qt's interfaces take them.
constexpr int KEndOffset = -1;
constexpr int KCaretOffset = -2;

// The first characters of a text, at most KEventReach, never half a surrogate pair.
QString EventText(QStringView Text) {
    qsizetype Size = std::min(Text.size(), KEventReach);
    if (Size < Text.size() && Size > 0 && Text[Size - 1].isHighSurrogate()) --Size;
    return Text.first(Size).toString();
}

void Send(QAccessibleEvent& Event) {
    QAccessible::updateAccessibility(&Event);
}

}  // namespace

TTextAccessible::TTextAccessible(QWidget* Control, std::unique_ptr<TTextAdapter> Adapter)
    : QAccessibleWidget(Control, QAccessible::EditableText), FAdapter(std::move(Adapter)) {}

qsizetype TTextAccessible::Size() const {
    return FAdapter->Secret() ? 0 : FAdapter->Length();
}

// The name comes from the label whose buddy the control is; the value is the text around
// the caret, as much as a look-up gives.
QString TTextAccessible::text(QAccessible::Text Kind) const {
    if (Kind != QAccessible::Value) return QAccessibleWidget::text(Kind);
    int Start = 0;
    int End = 0;
    return LookUp(KCaretOffset, QAccessible::NoBoundary, 0, &Start, &End);
}

void TTextAccessible::setText(QAccessible::Text Kind, const QString& Text) {
    if (Kind != QAccessible::Value) {
        QAccessibleWidget::setText(Kind, Text);
        return;
    }
    Edit(0, static_cast<int>(FAdapter->Length()), Text);
}

QAccessible::State TTextAccessible::state() const {
    QAccessible::State State = QAccessibleWidget::state();
    if (FAdapter->ReadOnly())
        State.readOnly = true;
    else
        State.editable = true;
    State.selectableText = true;
    if (FAdapter->MultiLine()) State.multiLine = true;
    if (FAdapter->Secret()) State.passwordEdit = true;
    return State;
}

void* TTextAccessible::interface_cast(QAccessible::InterfaceType Type) {
    if (Type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (Type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(Type);
}

// ---- caret and selection -----------------------------------------------------------

void TTextAccessible::selection(int Index, int* Start, int* End) const {
    *Start = *End = 0;
    const auto [From, To] = FAdapter->Selection();
    if (Index != 0 || From == To) return;
    *Start = static_cast<int>(From);
    *End = static_cast<int>(To);
}

int TTextAccessible::selectionCount() const {
    const auto [From, To] = FAdapter->Selection();
    return From == To ? 0 : 1;
}

void TTextAccessible::addSelection(int Start, int End) {
    setSelection(0, Start, End);
}

void TTextAccessible::removeSelection(int Index) {
    if (Index == 0) FAdapter->MoveCaret(FAdapter->Caret(), FAdapter->Caret());
}

void TTextAccessible::setSelection(int Index, int Start, int End) {
    if (Index != 0) return;
    const qsizetype N = FAdapter->Length();
    FAdapter->MoveCaret(std::clamp<qsizetype>(End, 0, N), std::clamp<qsizetype>(Start, 0, N));
}

int TTextAccessible::cursorPosition() const {
    return static_cast<int>(FAdapter->Caret());
}

void TTextAccessible::setCursorPosition(int Position) {
    const qsizetype At = std::clamp<qsizetype>(Position, 0, FAdapter->Length());
    FAdapter->MoveCaret(At, At);
}

// ---- reading -----------------------------------------------------------------------

int TTextAccessible::characterCount() const {
    return static_cast<int>(Size());
}

// At most KEventReach characters from Start: the same cap as every other answer. End -1
// names the end of the text.
QString TTextAccessible::text(int Start, int End) const {
    const qsizetype N = Size();
    const qsizetype From = std::clamp<qsizetype>(Start, 0, N);
    qsizetype To = End == KEndOffset ? N : std::clamp<qsizetype>(End, From, N);
    if (To - From <= KEventReach) return FAdapter->Piece(From, To);
    QString Piece = FAdapter->Piece(From, From + KEventReach);
    if (Piece.back().isHighSurrogate()) Piece.chop(1);
    return Piece;
}

QString TTextAccessible::textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type,
                                          int* Start, int* End) const {
    return LookUp(Offset, Type, static_cast<int>(TItemPlace::Before), Start, End);
}

QString TTextAccessible::textAfterOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                                         int* End) const {
    return LookUp(Offset, Type, static_cast<int>(TItemPlace::After), Start, End);
}

QString TTextAccessible::textAtOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                                      int* End) const {
    return LookUp(Offset, Type, static_cast<int>(TItemPlace::At), Start, End);
}

// Every look-up reads the KReadReach characters on either side of its offset and no
// more; an item longer than that is cut at the edge of what was read, and the whole text
// is what was read.
QString TTextAccessible::LookUp(int Offset, QAccessible::TextBoundaryType Type, int Place,
                                int* Start, int* End) const {
    const qsizetype N = Size();
    const qsizetype At = Offset == KCaretOffset ? std::min(FAdapter->Caret(), N)
                         : Offset == KEndOffset ? N
                                                : std::clamp<qsizetype>(Offset, 0, N);
    qsizetype From = std::max<qsizetype>(0, At - KReadReach);
    const qsizetype To = std::min(N, At + KReadReach);
    const QString Read = FAdapter->Piece(From, To);
    QStringView Piece(Read);
    // No edge of what was read cuts a surrogate pair.
    if (From > 0 && !Piece.isEmpty() && Piece.front().isLowSurrogate()) {
        Piece = Piece.sliced(1);
        ++From;
    }
    if (To < N && !Piece.isEmpty() && Piece.back().isHighSurrogate()) Piece.chop(1);
    const TTextItem Item = FindTextItem(Piece, At - From, Type, static_cast<TItemPlace>(Place));
    *Start = static_cast<int>(From + Item.Start);
    *End = static_cast<int>(From + Item.End);
    return Piece.sliced(Item.Start, Item.End - Item.Start).toString();
}

QRect TTextAccessible::characterRect(int Offset) const {
    if (Offset < 0 || Offset >= Size()) return {};
    const QRect Box = FAdapter->CharacterBox(Offset);
    if (Box.isEmpty()) return {};
    return QRect(widget()->mapToGlobal(Box.topLeft()), Box.size());
}

int TTextAccessible::offsetAtPoint(const QPoint& Point) const {
    const qsizetype At = FAdapter->OffsetAt(widget()->mapFromGlobal(Point));
    return static_cast<int>(std::clamp<qsizetype>(At, 0, Size()));
}

// The control shows what is around its caret: the caret goes to the end, then the start.
void TTextAccessible::scrollToSubstring(int StartIndex, int EndIndex) {
    setCursorPosition(EndIndex);
    setCursorPosition(StartIndex);
}

QString TTextAccessible::attributes(int Offset, int* Start, int* End) const {
    // One font and colour throughout: no attributes to tell.
    *Start = *End = Offset;
    return {};
}

// ---- editing -------------------------------------------------------------------------

void TTextAccessible::deleteText(int Start, int End) {
    Edit(Start, End, QString());
}

void TTextAccessible::insertText(int Offset, const QString& Text) {
    Edit(Offset, Offset, Text);
}

void TTextAccessible::replaceText(int Start, int End, const QString& Text) {
    Edit(Start, End, Text);
}

void TTextAccessible::Edit(int Start, int End, const QString& With) {
    if (FAdapter->ReadOnly()) return;
    const qsizetype N = FAdapter->Length();
    const qsizetype From = std::clamp<qsizetype>(Start, 0, N);
    const qsizetype To = End == KEndOffset ? N : std::clamp<qsizetype>(End, From, N);
    FAdapter->Replace(From, To, With);
}

// ---- events --------------------------------------------------------------------------

void SendTextChange(QObject* Control, qsizetype From, QStringView Removed, QStringView Inserted,
                    bool Reset) {
    if (!QAccessible::isActive()) return;
    const int At = static_cast<int>(From);
    if (Reset) {
        QAccessibleTextUpdateEvent Event(Control, At, EventText(Removed), EventText(Inserted));
        Send(Event);
        return;
    }
    if (!Removed.isEmpty()) {
        QAccessibleTextRemoveEvent Event(Control, At, EventText(Removed));
        Send(Event);
    }
    if (!Inserted.isEmpty()) {
        QAccessibleTextInsertEvent Event(Control, At, EventText(Inserted));
        Send(Event);
    }
}

void SendCaretMove(QObject* Control, qsizetype Caret) {
    if (!QAccessible::isActive()) return;
    QAccessibleTextCursorEvent Event(Control, static_cast<int>(Caret));
    Send(Event);
}

void SendSelectionChange(QObject* Control, qsizetype Start, qsizetype End, qsizetype Caret) {
    if (!QAccessible::isActive()) return;
    QAccessibleTextSelectionEvent Event(Control, static_cast<int>(Start), static_cast<int>(End));
    Event.setCursorPosition(static_cast<int>(Caret));
    Send(Event);
}

void SendReadOnlyChange(QObject* Control) {
    if (!QAccessible::isActive()) return;
    QAccessible::State Changed;
    Changed.readOnly = true;
    Changed.editable = true;
    QAccessibleStateChangeEvent Event(Control, Changed);
    Send(Event);
}
